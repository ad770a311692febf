// numbrook_speak VOICE.htsvoice: speaks HTS label files with the HTS engine,
// the voice loaded once for them all. Reads one job a line from its input,
//   RATE <tab> SEMITONES <tab> ALPHA <tab> LABEL <tab> OUTPUT.wav
// and writes each as the hts_engine program would with -r, -fm, -a and -ow.
// Stops at the first job that fails, with exit status 1.
extern "C" {
#include <HTS_engine.h>
}

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct Job {
    double rate = 1, semitones = 0, alpha = 0;
    std::string label, output;
};

bool parseNumber(const std::string &text, double &value) {
    char *end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

bool parseJob(const std::string &line, Job &job) {
    std::istringstream in(line);
    std::string rate, semitones, alpha;
    return std::getline(in, rate, '\t') && std::getline(in, semitones, '\t') && std::getline(in, alpha, '\t') &&
           std::getline(in, job.label, '\t') && std::getline(in, job.output) && parseNumber(rate, job.rate) &&
           job.rate > 0 && parseNumber(semitones, job.semitones) && parseNumber(alpha, job.alpha) &&
           !job.label.empty() && !job.output.empty();
}

class Engine {
public:
    Engine() { HTS_Engine_initialize(&engine_); }
    ~Engine() { HTS_Engine_clear(&engine_); }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    bool load(const char *voice) {
        char *voices[] = {const_cast<char *>(voice)};
        return HTS_Engine_load(&engine_, voices, 1) == TRUE;
    }

    // The error of a job, or an empty string when its file was written.
    std::string speak(const Job &job) {
        HTS_Engine_set_speed(&engine_, job.rate);
        HTS_Engine_add_half_tone(&engine_, job.semitones);
        HTS_Engine_set_alpha(&engine_, job.alpha);
        std::string error;
        if (HTS_Engine_synthesize_from_fn(&engine_, job.label.c_str()) != TRUE) {
            error = "cannot speak " + job.label;
        } else if (!save(job.output)) {
            error = "cannot write " + job.output;
        }
        HTS_Engine_refresh(&engine_);
        return error;
    }

private:
    bool save(const std::string &path) {
        std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
        if (!file) {
            return false;
        }
        HTS_Engine_save_riff(&engine_, file.get());
        bool written = std::ferror(file.get()) == 0;
        return std::fclose(file.release()) == 0 && written;
    }

    HTS_Engine engine_;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s VOICE.htsvoice < JOBS\n", argv[0]);
        return 2;
    }
    Engine engine;
    if (!engine.load(argv[1])) {
        std::fprintf(stderr, "%s: cannot load the voice %s\n", argv[0], argv[1]);
        return 1;
    }
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        if (line.empty()) {
            continue;
        }
        Job job;
        if (!parseJob(line, job)) {
            std::fprintf(stderr, "%s: job %d is not RATE, SEMITONES, ALPHA, LABEL and OUTPUT\n", argv[0], number);
            return 1;
        }
        std::string error = engine.speak(job);
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 1;
        }
    }
    return 0;
}
