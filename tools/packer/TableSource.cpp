/*
 * Turns tab-separated text into sections of named columns and rows, each stamped with its file and
 * line. ReadSource loads a whole file and hands it to ParseSource, which walks it once, tracking
 * the current section and whether its header is still due. Faults are collected while parsing goes
 * on, so callers must check Faults: the returned SourceFile carries no error mark.
 */
#include "tools/packer/TableSource.h"

#include <fstream>
#include <sstream>

namespace tessaly::tools {
namespace {

// Keeps empty fields, so n tabs give n + 1 fields: "a\t\tb" becomes "a", "", "b".
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        out.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

}  // namespace

std::string SourcePlace::ToString() const {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

void Faults::Add(const SourcePlace& at, const std::string& reason) {
    m_Lines.push_back(at.ToString() + ": " + reason);
}

std::optional<size_t> SourceSection::Column(const std::string& column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == column) return i;
    return std::nullopt;
}

std::string SourceSection::Field(const SourceRow& row, const std::string& column) const {
    auto i = Column(column);
    // Rows may be shorter than the header, so the index is checked against this row too.
    if (!i || *i >= row.fields.size()) return {};
    return row.fields[*i];
}

SourceFile ParseSource(const std::string& path, const std::string& text, Faults& faults) {
    SourceFile file;
    file.path = path;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    SourceSection* section = nullptr;
    bool wantHeader = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        SourcePlace at{path, number};
        // This test precedes the tab split, so a row whose first field starts with '[' is taken as
        // a section line.
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                faults.Add(at, "a section line is \"[Name]\"");
                // Without this reset, the rows that follow would join the previous section.
                section = nullptr;
                continue;
            }
            file.sections.push_back({line.substr(1, line.size() - 2), at, {}, {}});
            // push_back may move the sections, so the pointer is taken anew after each one.
            section = &file.sections.back();
            wantHeader = true;
            continue;
        }
        if (!section) {
            faults.Add(at, "a row before any \"[Section]\" line");
            continue;
        }
        std::vector<std::string> fields = SplitTabs(line);
        if (wantHeader) {
            section->columns = std::move(fields);
            wantHeader = false;
            continue;
        }
        if (fields.size() > section->columns.size()) {
            faults.Add(at, "the row has " + std::to_string(fields.size()) + " fields, the [" +
                               section->name + "] header names " +
                               std::to_string(section->columns.size()) + " columns");
            continue;
        }
        section->rows.push_back({at, std::move(fields)});
    }
    return file;
}

SourceFile ReadSource(const std::string& path, Faults& faults) {
    // Binary mode leaves line ends as they are; ParseSource drops the '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        faults.Add(path, "cannot read the file");
        return {path, {}};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseSource(path, buffer.str(), faults);
}

}  // namespace tessaly::tools
