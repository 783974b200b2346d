// Text and JSON reports of a disc check.
#include "check/Report.h"

#include <cstdio>

namespace tovrin::check {
namespace {

const char* SeverityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

// "1 error", "0 errors", "2 warnings".
std::string Plural(int count, const char* noun) { return std::to_string(count) + " " + noun + (count == 1 ? "" : "s"); }

// A JSON string: quotes, backslashes and control characters escaped; UTF-8 as it is.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void WriteFinding(std::ostream& out, const Finding& f) {
    out << "    {\"file\": " << JsonString(f.file) << ", \"line\": " << f.line << ", \"severity\": \""
        << SeverityName(f.severity) << "\", \"kind\": \"" << KindName(f.kind) << "\", \"text\": " << JsonString(f.text);
    // The section, key and message fields appear only on findings that carry an error box's text.
    if (!f.boxText.empty())
        out << ", \"section\": " << JsonString(f.section) << ", \"key\": " << JsonString(f.key)
            << ", \"message\": " << JsonString(f.boxText);
    if (!f.reason.empty()) out << ", \"reason\": " << JsonString(f.reason);
    // The count and occurrences appear only on grouped findings; a single finding has neither.
    if (!f.group.empty()) {
        out << ", \"count\": " << f.Count() << ", \"occurrences\": [";
        const char* separator = "";
        for (const Occurrence& o : f.group) {
            out << separator << "{\"line\": " << o.line << ", \"text\": " << JsonString(o.text) << "}";
            separator = ", ";
        }
        out << "]";
    }
    out << "}";
}

}  // namespace

void WriteText(std::ostream& out, const CheckResult& result) {
    for (const Finding& f : result.findings) {
        out << f.file;
        if (f.line > 0) out << ':' << f.line;
        out << ": " << SeverityName(f.severity) << ": " << f.text << '\n';
    }
    const int errors = result.Count(Severity::Error);
    out << Plural(errors, "error") << ", " << Plural(result.Count(Severity::Warning), "warning") << ": "
        << (errors ? "the disc would show an error box when it starts" : "the disc starts without an error box")
        << '\n';
}

void WriteJson(std::ostream& out, const std::string& folder, const CheckResult& result, int exitStatus,
               const std::optional<ImageOutcome>& image) {
    // The exit status comes from the caller and is written as given.
    out << "{\n  \"folder\": " << JsonString(folder) << ",\n  \"exit_status\": " << exitStatus
        << ",\n  \"findings\": [";
    // The first finding follows a newline and later ones follow ",\n". With no findings, the list
    // prints as "[]".
    const char* separator = "\n";
    for (const Finding& f : result.findings) {
        out << separator;
        WriteFinding(out, f);
        separator = ",\n";
    }
    out << (result.findings.empty() ? "" : "\n  ") << "],\n  \"errors\": " << result.Count(Severity::Error)
        << ",\n  \"warnings\": " << result.Count(Severity::Warning)
        << ",\n  \"starts_without_error_box\": " << (result.Count(Severity::Error) ? "false" : "true");
    // An image entry carries its label when it was written, and otherwise the reason it was not.
    if (image) {
        out << ",\n  \"image\": {\"path\": " << JsonString(image->path)
            << ", \"written\": " << (image->written ? "true" : "false");
        if (image->written) out << ", \"label\": " << JsonString(image->label);
        else out << ", \"reason\": " << JsonString(image->why);
        out << "}";
    }
    out << "\n}\n";
}

void WriteJsonFailure(std::ostream& out, const std::string& folder, const std::string& error) {
    // The failure report keeps the same keys as WriteJson. It sets exit status 2, the status
    // ExitStatus gives for an unreadable folder, zero counts, and null for
    // starts_without_error_box, since nothing was checked.
    out << "{\n  \"folder\": " << JsonString(folder) << ",\n  \"exit_status\": 2,\n  \"error\": " << JsonString(error)
        << ",\n  \"findings\": [],\n  \"errors\": 0,\n  \"warnings\": 0,\n  \"starts_without_error_box\": null\n}\n";
}

}  // namespace tovrin::check
