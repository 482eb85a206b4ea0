#pragma once
// The readable table sources of content/: tab-separated sections.
//
//     # a comment
//     [Chat]
//     Number	Speaker	Expression	Inner	Choice	Side	Operation	Text
//     1001	Role1	0,0	0		0		Good morning.
//
// A "[Name]" line starts a section; its first line after it names the columns; every further
// line is a row with at most that many tab-separated fields (missing trailing fields are
// empty). Blank lines and lines starting with '#' are skipped.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::tools {

// Where a content fault is: a file and a line (0 when the whole file is meant).
struct SourcePlace {
    std::string file;
    int line = 0;
    std::string ToString() const;
};

// The faults found so far; the build stops when there is any.
class Faults {
public:
    void Add(const SourcePlace& at, const std::string& reason);
    void Add(const std::string& file, const std::string& reason) {
        Add(SourcePlace{file, 0}, reason);
    }
    bool Any() const { return !m_Lines.empty(); }
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    std::vector<std::string> m_Lines;
};

struct SourceRow {
    SourcePlace at;
    std::vector<std::string> fields;
};

struct SourceSection {
    std::string name;
    SourcePlace at;
    std::vector<std::string> columns;
    std::vector<SourceRow> rows;

    // The column's index, or nullopt.
    std::optional<size_t> Column(const std::string& column) const;
    // The row's field of that column ("" when the column is absent or the row is short).
    std::string Field(const SourceRow& row, const std::string& column) const;
};

struct SourceFile {
    std::string path;
    std::vector<SourceSection> sections;
};

// Parses text read from path; syntax faults go to faults.
SourceFile ParseSource(const std::string& path, const std::string& text, Faults& faults);
// Reads and parses a file; a file that cannot be read is a fault.
SourceFile ReadSource(const std::string& path, Faults& faults);

}  // namespace tessaly::tools
