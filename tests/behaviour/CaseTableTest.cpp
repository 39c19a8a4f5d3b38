// Runs the behaviour case tables in tests/cases: key sequences with settings, and the fields
// of the headless driver's state line expected after them.
//
//   == name of the case
//   set Device_1000=1          settings, as tessaro-sim --set takes them
//   form N5                    output form
//   manual-clock               scheduled steps wait for `wait:MS` tokens
//   option --units             any other option of tessaro-sim
//   keys k1 k2 kadd            tokens, as tessaro-sim takes them
//   expect lcd "12"            a field of the state line after the keys above, as JSON;
//   expect units[8] [...]      one element of an array field
//
// A `keys` line may follow `expect` lines: the next expectations then see the state after
// those further keys, with the event lists (voice, output, faces) counted from the last check.
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using tessaro::sim::Options;
using tessaro::sim::Simulator;

struct Step {
    std::vector<std::string> tokens;

    std::vector<std::pair<std::string, std::string>> expects; // field, JSON value
};

struct Case {
    std::string file;
    int line = 0;
    std::string name;
    std::vector<std::string> args; // --set / --form / --manual-clock
    std::vector<Step> steps;
};

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Drops the whitespace outside strings, so that hand-written JSON compares with the driver's.
std::string compact(const std::string& json) {
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < json.size())
                out += json[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\t') {
            out += c;
        }
    }
    return out;
}

// The top-level fields of one state line, each as its raw JSON text.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
    std::map<std::string, std::string> fields;
    size_t i = 1;
    auto skipString = [&](size_t p) {
        ++p;
        while (line[p] != '"')
            p += line[p] == '\\' ? 2 : 1;
        return p + 1;
    };
    while (i < line.size() && line[i] == '"') {
        size_t keyEnd = skipString(i);
        std::string key = line.substr(i + 1, keyEnd - i - 2);
        size_t v = keyEnd + 1, p = v;
        int depth = 0;
        while (p < line.size()) {
            char c = line[p];
            if (c == '"') {
                p = skipString(p);
                continue;
            }
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (depth == 0) break;
                --depth;
            }
            if (c == ',' && depth == 0) break;
            ++p;
        }
        fields[key] = line.substr(v, p - v);
        i = p + 1;
    }
    return fields;
}

// The elements of a JSON array, each as its raw text.
std::vector<std::string> elementsOf(const std::string& array) {
    std::vector<std::string> out;
    int depth = 0;
    bool inString = false;
    size_t start = 1;
    for (size_t i = 1; i + 1 < array.size(); ++i) {
        char c = array[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}')
            --depth;
        else if (c == ',' && depth == 0) {
            out.push_back(array.substr(start, i - start));
            start = i + 1;
        }
    }
    if (array.size() > 2) out.push_back(array.substr(start, array.size() - 1 - start));
    return out;
}

// A field, or an element of an array field: "units[8]", "units[0][5]".
std::optional<std::string> fieldValue(const std::map<std::string, std::string>& fields,
                                      const std::string& name) {
    size_t bracket = name.find('[');
    auto it = fields.find(name.substr(0, bracket));
    if (it == fields.end()) return std::nullopt;
    std::string value = it->second;
    while (bracket != std::string::npos) {
        size_t index = std::stoul(name.substr(bracket + 1));
        auto elements = elementsOf(value);
        if (index >= elements.size()) return std::nullopt;
        value = elements[index];
        bracket = name.find('[', bracket + 1);
    }
    return value;
}

std::vector<Case> loadCases() {
    std::vector<Case> cases;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(TESSARO_CASES_DIR))
        if (e.path().extension() == ".cases") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string raw;
        int lineNo = 0;
        while (std::getline(in, raw)) {
            ++lineNo;
            std::string line = trim(raw);
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("==", 0) == 0) {
                cases.push_back(
                    Case{path.filename().string(), lineNo, trim(line.substr(2)), {}, {}});
                continue;
            }
            if (cases.empty()) continue;
            Case& c = cases.back();
            size_t sp = line.find(' ');
            std::string word = line.substr(0, sp);
            std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp));
            if (word == "set") {
                c.args.push_back("--set");
                c.args.push_back(rest);
            } else if (word == "form") {
                c.args.push_back("--form");
                c.args.push_back(rest);
            } else if (word == "manual-clock") {
                c.args.push_back("--manual-clock");
            } else if (word == "option") {
                std::istringstream words(rest);
                for (std::string w; words >> w;)
                    c.args.push_back(w);
            } else if (word == "keys") {
                Step step;
                std::istringstream tokens(rest);
                for (std::string t; tokens >> t;)
                    step.tokens.push_back(t);
                c.steps.push_back(step);
            } else if (word == "expect") {
                if (c.steps.empty()) c.steps.emplace_back();
                size_t fsp = rest.find(' ');
                c.steps.back().expects.emplace_back(rest.substr(0, fsp),
                                                    compact(trim(rest.substr(fsp + 1))));
            } else {
                ADD_FAILURE() << path << ":" << lineNo << ": unknown line: " << line;
            }
        }
    }
    return cases;
}

const std::vector<Case>& allCases() {
    static const std::vector<Case> cases = loadCases();
    return cases;
}

class CaseTable : public testing::TestWithParam<size_t> {};

TEST_P(CaseTable, Runs) {
    const Case& c = allCases()[GetParam()];
    SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + ": " + c.name);
    Options options;
    auto error = tessaro::sim::parseArguments(c.args, options);
    ASSERT_FALSE(error) << *error;
    Simulator sim(options);
    for (const Step& step : c.steps) {
        for (const auto& t : step.tokens) {
            auto e = sim.run(t);
            ASSERT_FALSE(e) << *e;
        }
        if (step.expects.empty()) continue;
        const std::string line = sim.stateLine();
        auto fields = fieldsOf(line);
        for (const auto& [field, expected] : step.expects) {
            auto value = fieldValue(fields, field);
            ASSERT_TRUE(value) << "no field " << field << " in " << line;
            EXPECT_EQ(*value, expected) << "field " << field << " after keys of the step\n" << line;
        }
    }
}

std::string caseName(const testing::TestParamInfo<size_t>& info) {
    const Case& c = allCases()[info.param];
    std::string name = c.file.substr(0, c.file.find('.')) + "_L" + std::to_string(c.line);
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseTable, testing::Range<size_t>(0, allCases().size()), caseName);

TEST(CaseTableFiles, AreFound) { EXPECT_FALSE(allCases().empty()); }

} // namespace
