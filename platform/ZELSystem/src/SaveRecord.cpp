#include "zel/SaveRecord.h"

#include "zel/SharedFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace zel {
namespace SaveRecord {

namespace {

const char c_header[] = "Tarvo save record 1";
const std::size_t c_maxRecordSize = 1 << 16;

// A process, told apart from any other that had or will have its id: the
// boot it ran in and its start time since that boot.
struct Process
{
    std::string boot;
    long long pid = 0;
    unsigned long long start = 0;
};

std::string contentOf(const std::string& path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::string();
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || text.size() + std::size_t(got) > limit)
            break;
        text.append(block, std::size_t(got));
    }
    ::close(fd);
    return text;
}

std::string bootId()
{
    static const std::string boot = [] {
        std::string id = contentOf("/proc/sys/kernel/random/boot_id", 256);
        id.erase(std::remove(id.begin(), id.end(), '\n'), id.end());
        return id;
    }();
    return boot;
}

// The start time of the process (field 22 of its stat, after the name in
// parentheses, which may hold anything); 0 when it does not run.
unsigned long long startTimeOf(long long pid)
{
    const std::string stat = contentOf("/proc/" + std::to_string(pid) + "/stat", c_maxRecordSize);
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int index = 3; index < 22 && (fields >> field); ++index) {
    }
    unsigned long long start = 0;
    return fields >> start ? start : 0;
}

// This process; found again in a child that a fork made.
Process self()
{
    thread_local Process process;
    if (process.pid != ::getpid())
        process = Process{bootId(), ::getpid(), startTimeOf(::getpid())};
    return process;
}

// Whether the process still runs; where the system does not tell (no
// /proc), every process is taken to run, so that nothing of it is touched.
bool runs(const Process& process)
{
    if (bootId().empty() || self().start == 0)
        return true;
    return process.boot == bootId() && process.start != 0 && startTimeOf(process.pid) == process.start;
}

// A path as one word of a record: every byte that is not a visible
// character, and "%" itself, as %XX.
std::string escaped(const std::string& path)
{
    static const char c_hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : path) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7f && byte != '%') {
            text += c;
        } else {
            text += '%';
            text += c_hex[byte >> 4];
            text += c_hex[byte & 15];
        }
    }
    return text;
}

bool unescaped(const std::string& text, std::string* path)
{
    path->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *path += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        char* end = nullptr;
        const std::string digits = text.substr(i + 1, 2);
        const long byte = std::strtol(digits.c_str(), &end, 16);
        if (digits.size() != 2 || end != digits.c_str() + 2)
            return false;
        *path += static_cast<char>(byte);
        i += 2;
    }
    return !path->empty();
}

std::string itemLine(const char* key, const Item& item)
{
    return std::string(key) + ' ' + std::to_string(item.device) + ' ' + std::to_string(item.inode) + ' '
           + escaped(item.path) + '\n';
}

bool readItem(std::istringstream& line, Item* item)
{
    std::string path;
    return (line >> item->device >> item->inode >> path) && unescaped(path, &item->path);
}

std::string textOf(const Record& record)
{
    const Process process = self();
    std::string text = std::string(c_header) + '\n';
    text += "process " + (process.boot.empty() ? std::string("-") : process.boot) + ' ' + std::to_string(process.pid) + ' ' + std::to_string(process.start) + '\n';
    text += "written " + std::to_string(record.writtenNs) + '\n';
    if (record.kind == Record::Kind::Copy)
        text += itemLine("file", record.file) + itemLine("copy", record.kept);
    else
        text += itemLine("draft", record.kept);
    return text + "end\n";
}

// The record in `text`, when it is a whole one; *writer is its process.
bool parse(const std::string& text, Record* record, Process* writer)
{
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != c_header)
        return false;
    bool hasFile = false;
    bool hasKept = false;
    bool ended = false;
    while (!ended && std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "process")
            words >> writer->boot >> writer->pid >> writer->start;
        else if (key == "written")
            words >> record->writtenNs;
        else if (key == "file")
            hasFile = readItem(words, &record->file);
        else if (key == "copy" || key == "draft") {
            record->kind = key == "copy" ? Record::Kind::Copy : Record::Kind::Draft;
            hasKept = readItem(words, &record->kept);
        } else if (key == "end")
            ended = true;
    }
    return ended && hasKept && writer->pid > 0 && (record->kind == Record::Kind::Draft || hasFile);
}

int64_t nowNs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The text under a new name in the folder, shown only once whole where the
// file system allows. The errno of a failure, or 0.
int writeNew(const std::string& folder, const std::string& text, std::string* name)
{
    static std::atomic<unsigned> s_count{0};
    const int unnamed = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        if (const int error = SharedFile::writeAll(unnamed, text.data(), int64_t(text.size()))) {
            ::close(unnamed);
            return error;
        }
    }
    const std::string handle = "/proc/self/fd/" + std::to_string(unnamed);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        *name = folder + '/' + std::to_string(self().pid) + '-' + std::to_string(s_count++);
        if (unnamed >= 0) {
            if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, name->c_str(), AT_SYMLINK_FOLLOW) == 0) {
                ::close(unnamed);
                return 0;
            }
            if (errno == EEXIST)
                continue;
            const int error = errno;
            ::close(unnamed);
            return error;
        }
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return errno;
        const int error = SharedFile::writeAll(fd, text.data(), int64_t(text.size()));
        ::close(fd);
        if (error)
            ::unlink(name->c_str());
        return error;
    }
    if (unnamed >= 0)
        ::close(unnamed);
    return EEXIST;
}

} // namespace

Item itemOf(const std::string& path, const struct stat& status)
{
    return Item{path, uint64_t(status.st_dev), uint64_t(status.st_ino)};
}

bool stillNames(const Item& item)
{
    struct stat status = {};
    return !item.path.empty() && ::lstat(item.path.c_str(), &status) == 0 && uint64_t(status.st_dev) == item.device
           && uint64_t(status.st_ino) == item.inode && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode));
}

std::string userStateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/' && state[1] != '\0')
        return std::string(state) + "/Tarvo";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/' || home[1] == '\0') {
        const passwd* account = ::getpwuid(::geteuid());
        home = account ? account->pw_dir : nullptr;
    }
    return home && home[0] == '/' && home[1] != '\0' ? std::string(home) + "/.local/state/Tarvo" : std::string();
}

std::string recordsFolder(int* error)
{
    const std::string state = userStateFolder();
    if (state.empty()) {
        *error = ENOENT;
        return std::string();
    }
    const std::string folder = state + "/saves";
    *error = SharedFile::makeOwnFolder(folder);
    return *error ? std::string() : folder;
}

int write(Record* record)
{
    int error = 0;
    const std::string folder = recordsFolder(&error);
    if (error)
        return error;
    record->writtenNs = nowNs();
    return writeNew(folder, textOf(*record), &record->name);
}

bool close(const Record& record)
{
    return !record.name.empty() && ::unlink(record.name.c_str()) == 0;
}

std::vector<Record> stranded()
{
    std::vector<Record> records;
    int error = 0;
    const std::string folder = recordsFolder(&error);
    DIR* listing = error ? nullptr : ::opendir(folder.c_str());
    if (!listing)
        return records;
    // The folder is the user's alone: whatever lies in it is read as a
    // record, and kept only when it is a whole one.
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = folder + '/' + entry->d_name;
        struct stat status = {};
        if (::lstat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        Record record;
        Process writer;
        if (!parse(contentOf(name, c_maxRecordSize), &record, &writer) || runs(writer))
            continue;
        record.name = name;
        records.push_back(record);
    }
    ::closedir(listing);
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.writtenNs < b.writtenNs; });
    return records;
}

} // namespace SaveRecord
} // namespace zel
