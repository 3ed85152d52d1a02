/*
 * Builds the text in out_ while first_ keeps one flag per open container above a base entry for
 * the top level, so Key knows whether a comma is due and how deep to indent. Every value call
 * starts with Key, and each End call pops the innermost entry.
 */
#include "base/json_writer.h"

namespace base {

// Indented, a second member inside the outermost object comes out as ",\n  \"b\": "; an empty key,
// as array elements have, writes no name.
void JsonWriter::Key(std::string_view key) {
  if (!first_.back()) out_ += ',';
  first_.back() = false;
  if (!oneLine_) {
    out_ += '\n';
    out_.append(2 * (first_.size() - 1), ' ');
  }
  if (!key.empty()) {
    Quoted(key);
    out_ += oneLine_ ? ":" : ": ";
  }
}

void JsonWriter::Open(std::string_view key, char bracket) {
  // The outermost container opens on the first line.
  if (first_.size() > 1 || !out_.empty()) Key(key);
  out_ += bracket;
  first_.push_back(true);
}

// An empty container closes right after its bracket as "{}" or "[]", otherwise on its own line at
// the parent's indent.
void JsonWriter::Close(char bracket) {
  const bool empty = first_.back();
  first_.pop_back();
  if (!empty && !oneLine_) {
    out_ += '\n';
    out_.append(2 * (first_.size() - 1), ' ');
  }
  out_ += bracket;
}

JsonWriter& JsonWriter::BeginObject(std::string_view key) {
  Open(key, '{');
  return *this;
}
JsonWriter& JsonWriter::EndObject() {
  Close('}');
  return *this;
}
JsonWriter& JsonWriter::BeginArray(std::string_view key) {
  Open(key, '[');
  return *this;
}
JsonWriter& JsonWriter::EndArray() {
  Close(']');
  return *this;
}

JsonWriter& JsonWriter::Number(std::string_view key, std::int64_t value) {
  Key(key);
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Text(std::string_view key, std::string_view utf8) {
  Key(key);
  Quoted(utf8);
  return *this;
}

JsonWriter& JsonWriter::Bool(std::string_view key, bool value) {
  Key(key);
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null(std::string_view key) {
  Key(key);
  out_ += "null";
  return *this;
}

void JsonWriter::Quoted(std::string_view utf8) {
  out_ += '"';
  for (const char c : utf8) {
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out_ += "\\u00";
          out_ += kHex[(c >> 4) & 0xF];
          out_ += kHex[c & 0xF];
        } else {
          out_ += c;
        }
    }
  }
  out_ += '"';
}

}  // namespace base
