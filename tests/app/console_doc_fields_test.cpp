// docs/console.md's tables of the engine's component fields agree with the registry: the names
// table lists every field of every engine type and nothing else, and the table of designer fields
// is the one the registry generates (each field's default, unit and description); and every
// designer field of every type says what it is.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "game/game_types.h"

namespace console_doc_fields_test {

namespace {
// Reads the page from the `docs` directory that sits beside the source data directory. A file that
// cannot be opened gives an empty string, so the tests that search the text fail on their first
// find instead of passing unnoticed.
std::string console_doc_text() {
    const auto path = std::filesystem::path(BUSGAME_SOURCE_DATA).parent_path() / "docs" / "console.md";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits a table row at its pipes. The scan starts at index 1 to step over the leading pipe, and a
// cell is stored when its closing pipe is met, so text after the last pipe is dropped: "| A | `b`
// |" gives "A" and "`b`". A pipe inside a cell would split it too.
std::vector<std::string> console_doc_cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|') {
            // For a cell of spaces alone find_first_not_of gives npos, and substr would throw on
            // that, so such a cell is kept whole here and the loop below trims it to an empty
            // string.
            cells.push_back(cell.substr(cell.find_first_not_of(' ') == std::string::npos ? 0 : cell.find_first_not_of(' ')));
            while (!cells.back().empty() && cells.back().back() == ' ') {
                cells.back().pop_back();
            }
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

// The `names` of a cell that stand outside parentheses: "`a`, `b` (an aside with `c`)" gives a, b.
std::set<std::string> console_doc_names(const std::string& cell) {
    std::set<std::string> names;
    int depth = 0;
    bool quoted = false;
    std::string current;
    for (const char c : cell) {
        // A backtick both opens and closes a name. Depth is looked at when the name closes, so one
        // inside an aside is read to its end and then dropped.
        if (c == '`') {
            if (quoted && depth == 0) {
                names.insert(current);
            }
            quoted = !quoted;
            // Within backticks this branch comes before the parenthesis ones, so a quoted `(x, y)`
            // is text of the name and leaves the depth alone.
            current.clear();
        } else if (quoted) {
            current += c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
    }
    return names;
}

// Splits at commas and cuts the spaces in front of each item; spaces behind an item stay. Each
// item needs a character other than a space, as substr throws when the search finds none.
std::vector<std::string> console_doc_split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        out.push_back(item.substr(item.find_first_not_of(' ')));
    }
    return out;
}

// The table of the engine's designer fields, as the registry describes them.
std::string console_doc_field_table(const engine::Registry& registry) {
    std::string table = "| Field | Default | Unit | What it is |\n|---|---|---|---|\n";
    // Rows follow the registry's own order of types and fields, so reordering either changes the
    // expected text as much as a new default does.
    for (const auto& type : registry.types()) {
        if (!type->engine_type) {
            continue;
        }
        for (const auto& f : type->fields) {
            if (f.role == engine::FieldRole::designer) {
                table += fmt::format("| `{}.{}` | `{}` | {} | {} |\n", type->name, f.name, engine::describe(f.default_value),
                                     f.unit.empty() ? "—" : f.unit, f.description);
            }
        }
    }
    return table;
}
}  // namespace

TEST(ConsoleDocFields, TheNamesTableListsEveryFieldOfEachEngineComponent) {
    const std::string doc = console_doc_text();
    const auto start = doc.find("| Component | Names |");
    ASSERT_NE(start, std::string::npos) << "docs/console.md has no table of the engine's component names";
    const engine::Registry& registry = game::registry();
    std::set<std::string> listed_types;
    std::stringstream rows(doc.substr(start));
    std::string row;
    std::getline(rows, row);  // header
    std::getline(rows, row);  // rule
    // The table ends at the first line that does not start with a pipe, so a blank line inside it
    // would cut off the rows below.
    while (std::getline(rows, row) && row.starts_with("|")) {
        const auto cells = console_doc_cells(row);
        ASSERT_EQ(cells.size(), 2U) << row;
        const auto names = console_doc_names(cells[1]);
        // A row may stand for several components at once. Each of them must have all its fields
        // among the row's names, while a name passes if at least one of them has it; this set
        // therefore gathers the fields of the whole row.
        std::set<std::string> fields;
        for (const auto& type_name : console_doc_split(cells[0])) {
            const engine::TypeInfo* type = registry.find(type_name);
            // Asserted rather than expected, because the pointer is dereferenced right after.
            ASSERT_NE(type, nullptr) << "docs/console.md names a component the registry has not: " << type_name;
            EXPECT_TRUE(type->engine_type) << type_name;
            listed_types.insert(type_name);
            for (const auto& f : type->fields) {
                fields.insert(f.name);
                EXPECT_TRUE(names.contains(f.name)) << type_name << "." << f.name << " is missing from docs/console.md";
            }
        }
        for (const auto& name : names) {
            EXPECT_TRUE(fields.contains(name)) << "docs/console.md lists " << name << " for " << cells[0]
                                               << ", which the registry has not";
        }
    }
    // The loop above sees just the types that the page names; this one goes the other way and
    // catches an engine type without a row.
    for (const auto& type : registry.types()) {
        if (type->engine_type) {
            EXPECT_TRUE(listed_types.contains(type->name)) << type->name << " has no row in docs/console.md";
        }
    }
}

TEST(ConsoleDocFields, TheDesignerFieldTableIsTheOneTheRegistryGenerates) {
    const std::string expected = console_doc_field_table(game::registry());
    // The table must stand in the page as one unbroken block, equal character for character from
    // its header to its last row. The failure prints the wanted text, ready to be pasted in.
    EXPECT_NE(console_doc_text().find(expected), std::string::npos)
        << "docs/console.md's table of the engine's designer fields is out of date; it reads:\n\n"
        << expected;
}

// The schema hands each description to a designer's editor, the game's types' as well.
TEST(ConsoleDocFields, EveryDesignerFieldIsDescribed) {
    for (const auto& type : game::registry().types()) {
        for (const auto& f : type->fields) {
            if (f.role == engine::FieldRole::designer) {
                EXPECT_FALSE(f.description.empty()) << type->name << "." << f.name;
            }
        }
    }
}

TEST(ConsoleDocFields, AsideNamesInParenthesesAreNotFields) {
    // The aside raises the depth to 1, so `c` and `(x, y)` close inside it and are left out; its
    // own closing parenthesis brings the depth back to 0 before `d`.
    EXPECT_EQ(console_doc_names("`a`, `b` (see `c` and `(x, y)`), `d`"), (std::set<std::string>{"a", "b", "d"}));
    EXPECT_EQ(console_doc_split("BoxCollider, SphereCollider"), (std::vector<std::string>{"BoxCollider", "SphereCollider"}));
}

}  // namespace console_doc_fields_test
