// A file that appears whole or not at all: written under a temporary name in
// the folder it belongs to, and given its name only when every write and the
// close succeeded. A numbered name never overwrites a file of the folder.
#pragma once

#include <cstdio>
#include <string>

namespace w16::kernel {

// A new empty file of a unique name (".numbrook-" and six letters or digits)
// in folder, made O_EXCL and O_NOFOLLOW so that nothing planted at the name is
// followed or reused, readable as the umask allows (0666 & ~umask); its
// descriptor (errno on failure, -1) and its path in path. Stale ones of
// earlier runs in the folder go first.
int createTemporary(const std::string &folder, std::string &path);
// Removes from folder what a run killed meanwhile left: files named as
// createTemporary names them, and with copiesToo "NAME.new" beside NAME (the
// copies of older versions); only regular files of this user, a minute old.
void removeStaleTemporaries(const std::string &folder, bool copiesToo);

// What GetLastError gives next.
void setLastError(int err);

// Renames from to a name not taken; false (errno EEXIST) when it is, and the
// file stays where it was.
bool renameKeepingTaken(const std::string &from, const std::string &to);

class NewFile {
public:
    NewFile() = default;
    ~NewFile(); // a file never kept is removed
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // Starts the file in folder; false with the reason.
    bool open(const std::string &folder, std::string &error);
    // Appends; a failed write is remembered, and later ones are not tried.
    bool write(const void *data, size_t size);
    // Closes it, every write checked; the file stays under its temporary name.
    bool finish(std::string &error);
    const std::string &tempPath() const { return temp_; }
    // Closes it (unless finished) and names it "STEM.EXT", else "STEM (2).EXT" and on, the first
    // name that does not exist; false with the reason, and nothing is left.
    bool keepNumbered(const std::string &stem, const std::string &ext, std::string &path, std::string &error);
    // Closes it (unless finished) and puts it in place of path, whatever was there.
    bool keepAs(const std::string &path, std::string &error);
    // Removes what was written.
    void discard();

private:
    std::string folder_;
    std::string temp_;
    FILE *file_ = nullptr;
    int writeErrno_ = 0;
};

} // namespace w16::kernel
