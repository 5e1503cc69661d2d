/*
 * Writes the JSON report as indented text by walking the report's tree member by member and
 * filling two null placeholders, the route and the explanations, straight from the sheet and the
 * trace. All the text gathers in one Output buffer, which is offered to the stream after each
 * station and each top-level member, and during the explanations. With a stream the buffer is
 * emptied as it fills, and a last Flush must follow; without one it keeps everything until Take.
 * Indentation is passed down as a nesting depth, so every piece must be given the depth at which
 * it stands.
 */
#include "report/json_indented_writer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

#include "report/explanation_json.h"
#include "report/json_line_writer.h"

namespace tch::report {
namespace {

using Json = nlohmann::ordered_json;

// The text handed to the stream once it holds this much.
constexpr std::size_t kPiece = std::size_t{1} << 16;

// Two blanks a level: depth 3 gives six.
void AppendIndent(std::string& out, int depth) {
  out.append(2 * static_cast<std::size_t>(depth), ' ');
}

// A whole number in decimal digits, as the JSON library writes it.
template <typename Integer>
void AppendDecimal(std::string& out, Integer value) {
  // The longest 64-bit values, signed or unsigned, take 20 characters including a minus sign, so
  // 24 are enough and the result of to_chars needs no check.
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

// A line break and the indent of a member at `depth`.
void NewLine(std::string& out, int depth) {
  out += '\n';
  AppendIndent(out, depth);
}

void AppendName(std::string& out, std::string_view name) {
  AppendJsonString(out, name);
  out += ": ";
}

// The text written so far, passed to the stream (if any) in pieces.
class Output {
 public:
  explicit Output(std::ostream* stream) : stream_(stream) {}
  std::string& text() { return text_; }
  // Does nothing until the buffer holds kPiece bytes, so it is cheap enough to call after every
  // station.
  void Pass() {
    if (stream_ != nullptr && text_.size() >= kPiece) Flush();
  }
  void Flush() {
    // Without a stream the text must stay in the buffer, because Take returns it at the end.
    if (stream_ == nullptr) return;
    stream_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }
  // Moves the buffer out, so it is meant as the last call on the object.
  std::string Take() { return std::move(text_); }

 private:
  std::ostream* stream_;
  std::string text_;
};

// One station at nesting `depth`, as the tree of JsonReportObject holds it.
void AppendStation(std::string& out, const RouteRow& row, int depth) {
  const std::array<std::pair<std::string_view, std::string_view>, 7> members{{
      {"number", row.number},
      {"kind", row.kind},
      {"transit", row.transit},
      {"receive", row.receive},
      {"transmit", row.transmit},
      {"line", row.line},
      {"length", row.length},
  }};
  out += '{';
  for (std::size_t i = 0; i < members.size(); ++i) {
    out += i == 0 ? "" : ",";
    NewLine(out, depth + 1);
    AppendName(out, members[i].first);
    AppendJsonString(out, members[i].second);
  }
  NewLine(out, depth);
  out += '}';
}

// The member "route" of JsonReportObject, at nesting 1.
void AppendRoute(Output& output, const NormSheet& sheet) {
  // This reference stays good across output.Pass(), which clears the string but does not replace
  // it. Positions in the text do not.
  std::string& out = output.text();
  constexpr int kDepth = 1;
  out += '{';
  NewLine(out, kDepth + 1);
  AppendName(out, "file");
  if (sheet.heading.routeFile) {
    AppendJsonString(out, *sheet.heading.routeFile);
  } else {
    out += "null";
  }
  out += ',';
  NewLine(out, kDepth + 1);
  AppendName(out, "stations");
  // An empty list is written as two brackets on one line, as the library does; the other branch
  // would put a line break between them.
  if (sheet.route.empty()) {
    out += "[]";
  } else {
    out += '[';
    for (std::size_t i = 0; i < sheet.route.size(); ++i) {
      out += i == 0 ? "" : ",";
      NewLine(out, kDepth + 2);
      AppendStation(out, sheet.route.Row(i), kDepth + 2);
      output.Pass();
    }
    NewLine(out, kDepth + 1);
    out += ']';
  }
  out += ',';
  NewLine(out, kDepth + 1);
  AppendName(out, "simple_sections");
  AppendIndentedJson(out, Json(sheet.route.simpleSections));
  out += ',';
  NewLine(out, kDepth + 1);
  AppendName(out, "length_km");
  AppendIndentedJson(out, Json(sheet.route.totalLengthKm));
  NewLine(out, kDepth);
  out += '}';
}

void WriteReport(Output& output, const Json& report, const NormSheet& sheet,
                 const ExplanationTrace* explanations) {
  // A report that is not an object, or is empty, has no members to replace and goes through the
  // general writer.
  if (!report.is_object() || report.empty()) {
    AppendIndentedJson(output.text(), report);
  } else {
    std::string& out = output.text();
    out += '{';
    bool first = true;
    for (const auto& [name, value] : report.items()) {
      out += first ? "" : ",";
      first = false;
      NewLine(out, 1);
      AppendName(out, name);
      // Only a null value counts as a placeholder. A route already given as a tree is written from
      // that tree, and a null explanations member without a trace stays null.
      if (name == "route" && value.is_null()) {
        AppendRoute(output, sheet);
      } else if (name == "explanations" && value.is_null() && explanations != nullptr) {
        // The explanations go into the same buffer that the callback may empty, so a long trace is
        // also written in pieces.
        AppendExplanationsJson(out, *explanations, 1, [&output] { output.Pass(); });
      } else {
        AppendIndentedJson(out, value, 1);
      }
      output.Pass();
    }
    NewLine(out, 0);
    out += '}';
  }
  // The library's dump ends without a line end; this one is added for both branches.
  output.text() += '\n';
}

}  // namespace

// Recursive, and the caller has already written the indent and name before the value. At depth 1
// an object holding "a" with the array [1] puts "a" after four blanks, the 1 after six, the
// array's bracket after four and the closing brace after two.
void AppendIndentedJson(std::string& out, const Json& value, int depth) {
  switch (value.type()) {
    case Json::value_t::object: {
      // Taken by reference, so neither the members nor the items below are copied at each level.
      const Json::object_t& members = value.get_ref<const Json::object_t&>();
      if (members.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [name, member] : members) {
        out += first ? "" : ",";
        first = false;
        NewLine(out, depth + 1);
        AppendName(out, name);
        AppendIndentedJson(out, member, depth + 1);
      }
      NewLine(out, depth);
      out += '}';
      return;
    }
    case Json::value_t::array: {
      const Json::array_t& items = value.get_ref<const Json::array_t&>();
      if (items.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const Json& item : items) {
        out += first ? "" : ",";
        first = false;
        NewLine(out, depth + 1);
        AppendIndentedJson(out, item, depth + 1);
      }
      NewLine(out, depth);
      out += ']';
      return;
    }
    case Json::value_t::string:
      AppendJsonString(out, value.get_ref<const std::string&>());
      return;
    // Whole numbers, truth values and null as the library writes them,
    // without a serializer made for each.
    case Json::value_t::number_integer:
      AppendDecimal(out, value.get<std::int64_t>());
      return;
    case Json::value_t::number_unsigned:
      AppendDecimal(out, value.get<std::uint64_t>());
      return;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::null:
      out += "null";
      return;
    // Floating-point numbers end up here, so their digits are those of the library itself.
    default:
      out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
  }
}

void WriteJsonReport(std::ostream& out, const Json& report, const NormSheet& sheet,
                     const ExplanationTrace* explanations) {
  Output output(&out);
  WriteReport(output, report, sheet, explanations);
  output.Flush();
}

std::string JsonReportText(const Json& report, const NormSheet& sheet,
                           const ExplanationTrace* explanations) {
  Output output(nullptr);
  WriteReport(output, report, sheet, explanations);
  return output.Take();
}

}  // namespace tch::report
