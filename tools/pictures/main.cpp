// Makes the program's pictures and the parents' text from the sources in
// assets/pictures, into the picture folder, with a manifest and a contact
// sheet. Usage: numbrook_pictures SOURCE_DIR PICTURE_DIR CONTACT_SHEET.PNG
#include "contact_sheet.h"
#include "indexed.h"
#include "jobs.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

using namespace pictures;

namespace {

// Looks at the top level of the folder only and keys each file by its bare name, so a job asks for
// a source without its path. An unreadable file makes readTextFile throw, which ends the run
// before a job starts.
Sources readSources(const std::string &dir) {
    Sources s;
    s.dir = dir;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file()) s.files[name] = readTextFile(entry.path().string());
    }
    return s;
}

// Runs every job on its own thread from a shared queue; the first failure
// is reported after all threads stop.
std::vector<Built> runAll(const std::vector<Job> &jobs, const Sources &sources) {
    // Sized before the threads start, so the vector never reallocates and each worker writes only
    // to its own elements without a lock. Results stand in job order, whichever job finishes
    // first.
    std::vector<Built> built(jobs.size());
    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::string failure;
    auto worker = [&] {
        // The atomic increment hands out each index once. Each thread overshoots once before it
        // stops: 3 jobs on 2 threads leave next at 5.
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                built[i] = jobs[i].make(sources);
            } catch (const std::exception &e) {
                std::lock_guard<std::mutex> lock(failureLock);
                // Later failures are dropped, and the other jobs still run to their end.
                if (failure.empty()) failure = jobs[i].name + ": " + e.what();
            }
        }
    };
    // hardware_concurrency may return 0, which the outer max turns into one thread. With 8 cores
    // and 3 jobs it starts 3.
    unsigned threads = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), unsigned(jobs.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto &t : pool) t.join();
    // Read without the lock, which is sound only because all workers have been joined.
    if (!failure.empty()) throw std::runtime_error(failure);
    return built;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " SOURCE_DIR PICTURE_DIR CONTACT_SHEET.PNG\n";
        return 2;
    }
    try {
        auto start = std::chrono::steady_clock::now();
        std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out);
        Sources sources = readSources(argv[1]);
        std::vector<Built> built = runAll(pictureJobs(), sources);

        std::ofstream manifest(out / "MANIFEST.txt", std::ios::trunc);
        manifest << "# The picture folder, made by numbrook_pictures from assets/pictures.\n"
                    "# name  size  depth  mask  how it is composed\n";
        for (const Built &b : built) {
            writeFile((out / b.name).string(), b.bytes);
            manifest << b.manifest << "\n";
        }
        // A stream stays failed once an open or a write has failed, so one test after the loop is
        // enough for both.
        if (!manifest) throw std::runtime_error("cannot write the manifest");
        writeContactSheet(argv[3], built);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "numbrook_pictures: " << built.size() << " files in " << seconds << " s\n";
    } catch (const std::exception &e) {
        std::cerr << "numbrook_pictures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
