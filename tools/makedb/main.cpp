// corvane-makedb <schema.sql> <database file>
// Creates the database file from the schema when the file is absent. A file that is
// there already is never opened: it holds a household's records.
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int failWith(const std::string& message) {
    std::cerr << "corvane-makedb: " << message << "\n";
    return 1;
}

bool readFile(const fs::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return !in.bad();
}

// Builds the database in a temporary file beside the target; the caller puts it in place.
bool buildDatabase(const fs::path& file, const std::string& schema, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    char* message = nullptr;
    const std::string script = "BEGIN;\n" + schema + "\nCOMMIT;";
    const bool ok = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        *error = "the new database could not be closed";
        return false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: corvane-makedb <schema.sql> <database file>\n";
        return 2;
    }
    const fs::path schemaPath = argv[1];
    const fs::path target = fs::absolute(argv[2]);

    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (status.type() != fs::file_type::not_found) {
        if (ec) return failWith("cannot look at " + target.string() + ": " + ec.message());
        std::cout << "corvane-makedb: " << target.string() << " is present; left as it is\n";
        return 0;
    }
    std::string schema;
    if (!readFile(schemaPath, &schema) || schema.empty())
        return failWith("cannot read the schema " + schemaPath.string());

    ec.clear();
    fs::create_directories(target.parent_path(), ec);
    if (ec) return failWith("cannot create the folder " + target.parent_path().string() + ": " + ec.message());

    const fs::path temporary = target.string() + ".new-" + std::to_string(getpid());
    fs::remove(temporary, ec);
    std::string error;
    if (!buildDatabase(temporary, schema, &error)) {
        fs::remove(temporary, ec);
        return failWith("cannot create the database: " + error);
    }
    // link() puts the finished file in place only if no file of that name has appeared
    // meanwhile: a complete database or none, and never one written over another.
    if (::link(temporary.c_str(), target.c_str()) != 0) {
        const int why = errno;
        fs::remove(temporary, ec);
        if (why == EEXIST) {
            std::cout << "corvane-makedb: " << target.string() << " is present; left as it is\n";
            return 0;
        }
        return failWith("cannot put the database in place: " + std::string(std::strerror(why)));
    }
    fs::remove(temporary, ec);
    std::cout << "corvane-makedb: created " << target.string() << "\n";
    return 0;
}
