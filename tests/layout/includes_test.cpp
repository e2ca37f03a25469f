// The layout kept true: reads the project's own #include "..." lines under platform/, store/
// and app/, and fails on any include that runs up the table below and on any cycle between
// units (a header and its source file are one unit).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Who may include whom. A file belongs to the longest folder of the table its path starts
// with; it may include its own folder and what its row names (a folder, or one unit). The
// parts of the program stand on app's root; the frame stands on every part, since it opens
// their forms by name from its menus.
struct Rule {
    std::string folder;
    std::vector<std::string> mayUse;
};
const std::vector<Rule> kRules = {
    {"platform/runtime", {}},
    {"platform/data", {"platform/runtime"}},
    {"platform/registry", {"platform/runtime"}},
    {"platform/com", {"platform/runtime", "platform/registry"}},
    {"platform/ui", {"platform/runtime"}},
    {"platform/report", {"platform/runtime", "platform/data", "platform/ui"}},
    {"store", {"platform/runtime", "platform/data", "platform/registry", "platform/com", "platform/ui/msgbox"}},
    {"app", {"platform", "store/ipill"}},
    {"app/reports", {"app", "platform", "store/ipill"}},
    {"app/medications", {"app", "app/reports", "platform", "store/ipill"}},
    {"app/people", {"app", "app/reports", "platform", "store/ipill"}},
    {"app/doses", {"app", "app/reports", "platform", "store/ipill"}},
    {"app/frame", {"app", "app/reports", "app/medications", "app/people", "app/doses", "platform", "store/ipill"}},
};

// One #include "..." line.
struct Include {
    std::string file;  // the including file, from the source folder ("app/forms.cpp")
    int line = 0;
    std::string target;  // the included unit ("app/recordform")
};
// Each unit (a path without its extension) and the project units it includes.
using Graph = std::map<std::string, std::vector<Include>>;

std::string unitOf(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

std::string folderOf(const std::string& unit) {
    const auto slash = unit.rfind('/');
    return slash == std::string::npos ? std::string() : unit.substr(0, slash);
}

// `path` is `prefix` itself or lies inside it.
bool within(const std::string& path, const std::string& prefix) {
    return path == prefix ||
           (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/');
}

// The row a unit's folder falls under: the longest folder of the table that holds it
// (app/ itself holds only the files directly in it).
const Rule* ruleOf(const std::string& unit) {
    const std::string folder = folderOf(unit);
    const Rule* best = nullptr;
    for (const Rule& r : kRules)
        if (within(folder, r.folder) && (!best || r.folder.size() > best->folder.size())) best = &r;
    if (best && best->folder == "app" && folder != "app") return nullptr;  // a folder of app's not in the table
    return best;
}

// The target of an #include "..." line, or "" for any other line.
std::string quotedInclude(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return {};
    const size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

// The project's own includes under the given folders of the source folder. An include
// that names no file of the source folder (a generated or a library header) is left out.
Graph readIncludes(const fs::path& root, const std::vector<std::string>& folders) {
    Graph graph;
    for (const std::string& top : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& p = entry.path();
            if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
            const std::string file = fs::relative(p, root).generic_string();
            const std::string unit = unitOf(file);
            graph[unit];
            std::ifstream in(p);
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                std::string target = quotedInclude(text);
                if (target.empty()) continue;
                if (!fs::exists(root / target)) {
                    // A name beside the including file.
                    const fs::path beside = p.parent_path() / target;
                    if (!fs::exists(beside)) continue;
                    target = fs::relative(beside, root).lexically_normal().generic_string();
                }
                if (unitOf(target) != unit) graph[unit].push_back({file, n, unitOf(target)});
            }
        }
    }
    return graph;
}

std::string where(const Include& inc) { return inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target; }

// A folder that is a row of the table (not a wider folder, not a single unit).
bool isRow(const std::string& folder) {
    return std::any_of(kRules.begin(), kRules.end(), [&](const Rule& r) { return r.folder == folder; });
}

// A file of `from`'s row may include `target`: its own row, a row it names, or a unit
// inside a wider folder or a single unit it names.
bool mayInclude(const Rule& from, const std::string& target) {
    const Rule* to = ruleOf(target);
    if (to == &from) return true;
    return std::any_of(from.mayUse.begin(), from.mayUse.end(), [&](const std::string& use) {
        return isRow(use) ? to && to->folder == use : within(target, use);
    });
}

// Every include that runs up the table, one text each.
std::vector<std::string> upwardIncludes(const Graph& graph) {
    std::vector<std::string> found;
    for (const auto& [unit, includes] : graph) {
        const Rule* from = ruleOf(unit);
        for (const Include& inc : includes) {
            if (!from) {
                found.push_back(where(inc) + ": " + folderOf(unit) + " is in no row of the table");
            } else if (!mayInclude(*from, inc.target)) {
                std::string uses;
                for (const std::string& use : from->mayUse) uses += (uses.empty() ? "" : ", ") + use;
                found.push_back(where(inc) + ": " + from->folder + " may use " +
                                (uses.empty() ? "nothing of ours" : uses));
            }
        }
    }
    return found;
}

// Every cycle between units: the strongly connected groups of more than one unit, each
// given as one round through it with the lines that make it.
std::vector<std::string> cycles(const Graph& graph) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> groups;
    int counter = 0;
    auto connect = [&](auto&& self, const std::string& v) -> void {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = graph.find(v); it != graph.end())
            for (const Include& inc : it->second) {
                const std::string& w = inc.target;
                if (!index.count(w)) {
                    self(self, w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] == index[v]) {
            std::vector<std::string> group;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                group.push_back(w);
            } while (w != v);
            if (group.size() > 1) groups.push_back(group);
        }
    };
    for (const auto& entry : graph)
        if (!index.count(entry.first)) connect(connect, entry.first);

    std::vector<std::string> found;
    for (const auto& group : groups) {
        const std::set<std::string> members(group.begin(), group.end());
        // A round from the group's first unit back to it, breadth first inside the group.
        const std::string start = *members.begin();
        std::map<std::string, const Include*> reachedBy;
        std::vector<std::string> queue{start};
        const Include* closing = nullptr;
        for (size_t q = 0; q < queue.size() && !closing; ++q) {
            for (const Include& inc : graph.at(queue[q])) {
                if (!members.count(inc.target)) continue;
                if (inc.target == start) {
                    closing = &inc;
                    break;
                }
                if (!reachedBy.count(inc.target)) {
                    reachedBy[inc.target] = &inc;
                    queue.push_back(inc.target);
                }
            }
        }
        std::vector<const Include*> round{closing};
        for (std::string at = unitOf(closing->file); at != start; at = unitOf(reachedBy.at(at)->file))
            round.insert(round.begin(), reachedBy.at(at));
        std::string text = "cycle between";
        for (const std::string& m : members) text += " " + m;
        text += ":";
        for (const Include* inc : round) text += "\n    " + where(*inc);
        found.push_back(text);
    }
    return found;
}

// A target of the build that holds a layer's code (cmake/Layers.cmake): its place as the
// table names it ("platform/data/*" for a folder, "platform/ui/msgbox" for one unit) and the
// places its sources reach through what it links.
struct Linked {
    std::string place;
    std::vector<std::string> reaches;
};

// The file the build writes: one line a target, "place: place place ...".
std::vector<Linked> readLayers(const fs::path& file) {
    std::vector<Linked> layers;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        const auto colon = text.find(':');
        if (colon == std::string::npos) continue;
        Linked l{text.substr(0, colon), {}};
        std::istringstream words(text.substr(colon + 1));
        for (std::string w; words >> w;) l.reaches.push_back(w);
        layers.push_back(l);
    }
    return layers;
}

// Where the links and the table differ, one text each: a link the table forbids, a row with
// no target, a place the table does not hold, and a layer a row may use that its target
// cannot reach. Places of the same row need no link (a folder's units include each other).
std::vector<std::string> disagreements(const std::vector<Linked>& layers) {
    std::vector<std::string> found;
    for (const Rule& r : kRules) {
        const std::string place = r.folder + "/*";
        const auto own = std::find_if(layers.begin(), layers.end(), [&](const Linked& l) { return l.place == place; });
        if (own == layers.end()) {
            found.push_back(r.folder + " has no target of its own");
            continue;
        }
        for (const Linked& other : layers) {
            if (ruleOf(other.place) == &r || !mayInclude(r, other.place)) continue;
            if (std::find(own->reaches.begin(), own->reaches.end(), other.place) == own->reaches.end())
                found.push_back(r.folder + " may use " + other.place + " but its target does not link it");
        }
    }
    for (const Linked& l : layers) {
        const Rule* r = ruleOf(l.place);
        if (!r) {
            found.push_back(l.place + " is in no row of the table");
            continue;
        }
        for (const std::string& reached : l.reaches)
            if (!mayInclude(*r, reached))
                found.push_back(l.place + " links " + reached + ", which " + r->folder + " may not use");
    }
    return found;
}

std::string listed(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& l : lines) out << "\n  " << l;
    return out.str();
}

// The check itself, on small made-up graphs: each line is "file -> included unit".
struct MadeUp {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t upward;
    size_t cycles;
};

Graph graphOf(const std::vector<std::pair<std::string, std::string>>& lines) {
    Graph graph;
    int n = 0;
    for (const auto& [file, target] : lines) {
        graph[unitOf(file)].push_back({file, ++n, target});
        graph[target];
    }
    return graph;
}

TEST(Layout, TheCheckFindsWhatRunsUpAndRoundsOfIncludes) {
    const std::vector<MadeUp> cases = {
        {{{"app/forms.cpp", "app/recordform"}, {"app/recordform.cpp", "app/forms"}}, 0, 1},
        {{{"platform/runtime/a.cpp", "platform/runtime/b"},
          {"platform/runtime/b.h", "platform/runtime/c"},
          {"platform/runtime/c.cpp", "platform/runtime/a"}},
         0,
         1},
        {{{"app/global.cpp", "app/reports/layouts"}}, 1, 0},
        {{{"app/global.cpp", "app/frame/frmMain"}}, 1, 0},
        {{{"app/reports/reportwindows.cpp", "app/frame/frmMain"}}, 1, 0},
        {{{"app/medications/frmAddPill.cpp", "app/people/userforms"}}, 1, 0},
        {{{"app/medications/frmAddPill.cpp", "app/reports/reportwindows"}}, 0, 0},
        {{{"app/frame/programforms.cpp", "app/people/userforms"}, {"app/frame/modMain.cpp", "app/global"}}, 0, 0},
        {{{"app/global.cpp", "store/pillfactory"}, {"app/global.h", "store/ipill"}}, 1, 0},
        {{{"store/pill.cpp", "app/global"}}, 1, 0},
        {{{"store/boxes.cpp", "platform/ui/msgbox"}, {"store/pill.cpp", "platform/ui/mdi"}}, 1, 0},
        {{{"platform/runtime/variant.cpp", "platform/data/recordset"}}, 1, 0},
        {{{"platform/ui/listview.cpp", "platform/data/recordset"}}, 1, 0},
        {{{"platform/report/layout.cpp", "platform/ui/msgbox"}, {"platform/report/layout.cpp", "platform/data/shape"}},
         0,
         0},
        {{{"platform/com/com.cpp", "store/ipill"}}, 1, 0},
        {{{"app/extra/x.cpp", "app/global"}}, 1, 0},
        {{{"app/doses/frmDoses.cpp", "app/reports/reportwindows"}, {"app/frame/frmMain.cpp", "app/doses/doses"}}, 0, 0},
        {{{"app/doses/reminders.cpp", "app/frame/modMain"}}, 1, 0},
        {{{"app/medications/frmAddReminder.cpp", "app/doses/dosebook"}}, 1, 0},
    };
    for (const MadeUp& c : cases) {
        SCOPED_TRACE(c.lines.front().first + " -> " + c.lines.front().second);
        const Graph graph = graphOf(c.lines);
        EXPECT_EQ(upwardIncludes(graph).size(), c.upward) << listed(upwardIncludes(graph));
        EXPECT_EQ(cycles(graph).size(), c.cycles) << listed(cycles(graph));
    }
    // A round names every line that makes it.
    const auto round = cycles(graphOf(cases[1].lines));
    ASSERT_EQ(round.size(), 1u);
    for (const char* line : {"platform/runtime/a.cpp:1", "platform/runtime/b.h:2", "platform/runtime/c.cpp:3"})
        EXPECT_NE(round[0].find(line), std::string::npos) << round[0];
}

TEST(Layout, NoIncludeRunsUpTheTable) {
    const fs::path root(CORVANE_SOURCE_DIR);
    ASSERT_TRUE(fs::exists(root / "app" / "global.h")) << root;
    const auto found = upwardIncludes(readIncludes(root, {"platform", "store", "app"}));
    EXPECT_TRUE(found.empty()) << listed(found);
}

TEST(Layout, NoTwoUnitsIncludeEachOther) {
    const fs::path root(CORVANE_SOURCE_DIR);
    ASSERT_TRUE(fs::exists(root / "app" / "global.h")) << root;
    const auto found = cycles(readIncludes(root, {"platform", "store", "app"}));
    EXPECT_TRUE(found.empty()) << listed(found);
}

// The same check between the table and the build, on made-up links: every row's own target
// must reach what the row allows beyond itself, and no target may reach more.
TEST(Layout, TheCheckFindsLinksTheTableDoesNotHold) {
    std::vector<Linked> agreeing;
    for (const Rule& r : kRules) agreeing.push_back({r.folder + "/*", {}});
    agreeing.push_back({"platform/ui/msgbox", {}});
    agreeing.push_back({"store/ipill", {}});
    for (Linked& l : agreeing)
        for (const Linked& other : agreeing)
            if (ruleOf(other.place) != ruleOf(l.place) && mayInclude(*ruleOf(l.place), other.place))
                l.reaches.push_back(other.place);
    ASSERT_TRUE(disagreements(agreeing).empty()) << listed(disagreements(agreeing));

    struct Change {
        std::string place;
        std::string reach;  // added to the place's links, or taken out with a leading '-'
        std::string found;  // in the one text the check then gives
    };
    const std::vector<Change> changes = {
        {"platform/data/*", "platform/ui/*", "platform/data/* links platform/ui/*, which platform/data may not use"},
        {"store/*", "platform/ui/*", "store/* links platform/ui/*"},
        {"app/*", "app/frame/*", "app/* links app/frame/*"},
        {"app/people/*", "app/medications/*", "app/people/* links app/medications/*"},
        {"store/ipill", "app/*", "store/ipill links app/*, which store may not use"},
        {"app/medications/*", "-app/reports/*",
         "app/medications may use app/reports/* but its target does not link it"},
        {"app/frame/*", "-app/people/*", "app/frame may use app/people/*"},
        {"app/*", "-store/ipill", "app may use store/ipill"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.place + " " + c.reach);
        std::vector<Linked> layers = agreeing;
        auto& reaches =
            std::find_if(layers.begin(), layers.end(), [&](const Linked& l) { return l.place == c.place; })->reaches;
        if (c.reach[0] == '-') reaches.erase(std::find(reaches.begin(), reaches.end(), c.reach.substr(1)));
        else reaches.push_back(c.reach);
        const auto found = disagreements(layers);
        ASSERT_EQ(found.size(), 1u) << listed(found);
        EXPECT_NE(found[0].find(c.found), std::string::npos) << found[0];
    }
    std::vector<Linked> extra = agreeing;
    extra.push_back({"app/extra/*", {}});
    EXPECT_EQ(disagreements(extra), std::vector<std::string>{"app/extra/* is in no row of the table"});
    std::vector<Linked> missing(agreeing.begin() + 1, agreeing.end());
    EXPECT_EQ(disagreements(missing), std::vector<std::string>{kRules.front().folder + " has no target of its own"});
}

// The build's targets link what the table allows, so an include against it fails to build.
TEST(Layout, TheTargetsLinkWhatTheTableAllows) {
    const std::vector<Linked> layers = readLayers(CORVANE_LAYERS_FILE);
    ASSERT_FALSE(layers.empty()) << CORVANE_LAYERS_FILE;
    const auto found = disagreements(layers);
    EXPECT_TRUE(found.empty()) << listed(found);
}

}  // namespace
