/*
 * Makes every SQLite write in the process fail as if the disk were full, while reads, locks and
 * shared memory go on working. Install copies the default VFS, replaces its open function and
 * registers the copy as the new default. Open lets the real VFS open the file and gives SQLite a
 * handle whose method table forwards to the real one, except for write and truncate. Install has
 * to come before the database is opened, because a connection keeps the VFS it was opened with.
 */
#pragma once
// A stand-in for a full disk where no small file system can be mounted: an SQLite VFS over the
// default one whose writes (and file growth) fail with SQLITE_FULL. Installed as the default VFS
// of the calling process, so use it in a child process.
#include <sqlite3.h>

#include <cstring>

namespace prefs_test {

class FullDiskVfs {
public:
    static void Install() {
        // A second run would find this VFS as the default and take it for its own base, and Open
        // would then call itself without end.
        static bool installed = false;
        if (installed) return;
        installed = true;
        base() = sqlite3_vfs_find(nullptr);
        // Static because SQLite keeps the pointer it is given, not a copy.
        static sqlite3_vfs vfs;
        vfs = *base();
        vfs.zName = "cd-full-disk";
        // SQLite allocates this many bytes for each handle: our File first, then room for the real
        // VFS's own handle right behind it, where Open places it.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base()->szOsFile;
        vfs.xOpen = Open;
        sqlite3_vfs_register(&vfs, 1);
    }

private:
    // The sqlite3_file has to stay the first member, since SQLite's pointer to it is cast back to
    // File.
    struct File {
        sqlite3_file file;
        sqlite3_file* real;
    };
    static sqlite3_vfs*& base() {
        static sqlite3_vfs* b = nullptr;
        return b;
    }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        int rc = base()->xOpen(base(), name, file->real, flags, out);
        // Null methods tell SQLite that nothing was opened, so it will not call xClose on the
        // handle.
        file->file.pMethods = rc == SQLITE_OK && file->real->pMethods ? &methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& methods() {
        // The entries go by position and must follow the order of sqlite3_io_methods. Version 3
        // tells SQLite that the shared memory and memory mapping entries at the end are present.
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
            [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return R(f)->pMethods->xRead(R(f), b, n, o);
            },
            [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; },
            [](sqlite3_file*, sqlite3_int64) { return SQLITE_FULL; },
            [](sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) {
                return R(f)->pMethods->xFileSize(R(f), size);
            },
            [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); },
            [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); },
            [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
            [](sqlite3_file* f, int op, void* arg) {
                return R(f)->pMethods->xFileControl(R(f), op, arg);
            },
            [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
            [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
            },
            [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
            [](sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); },
            [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return R(f)->pMethods->xFetch(R(f), o, n, p);
            },
            [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return R(f)->pMethods->xUnfetch(R(f), o, p);
            },
        };
        return m;
    }
};

}  // namespace prefs_test
