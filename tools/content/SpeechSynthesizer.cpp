/*
 * Brings the clip folders in line with the given narration lines, speaking just what has changed.
 * Synthesize first probes the program, then compares each line's digest with its folder's manifest
 * and sweeps out stale files, then runs a pool of child processes, and writes the manifests last.
 * Each finished child's raw file is decoded, reduced in rate, scaled to the peak level and stored
 * as the clip. The manifests in memory hold just clips that were kept or stored, so a failed clip
 * is tried again on the next run.
 */
#include "tools/content/SpeechSynthesizer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/WavCodec.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that the child inherits the
// environment.
extern char** environ;

namespace zel::tools {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The rate and the peak level are part of the digest, so changing either option makes the clips be
// spoken again. The zero bytes keep neighbouring fields from running together; changing this
// layout invalidates the existing manifests.
std::string Digest(const NarrationLine& line, int rate, float peakLevel) {
    return engine::Sha256::HexOf(line.voice + '\0' + line.text + '\0' + std::to_string(rate) + '\0' + std::to_string(peakLevel));
}

// Starts the program with arguments and no shell; stdout goes to /dev/null. -1 when it cannot start.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args) {
    // The array holds pointers into `program` and `args`, not copies, and must end with a null
    // pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The program is looked up in PATH. The result is the error number itself, with 0 for success.
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool WaitOk(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait without the child having ended, so EINTR waits again. A
    // child killed by a signal counts as failed.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Halves the rate as often as it stays a multiple of the target, smoothing with (1, 2, 1) / 4.
engine::AudioClip Reduce(const engine::AudioClip& clip, int targetRate) {
    // Samples of several channels are interleaved, so the smoothing below would mix the channels;
    // such clips pass unchanged.
    if (clip.Channels() != 1 || targetRate <= 0) return clip;
    int rate = clip.Frequency();
    std::vector<std::int16_t> s = clip.Data();
    // With a target of 11025, a clip at 22050 is halved once and one at 44100 twice, while one at
    // 16000 stays as it is, since 16000 is no multiple of 22050.
    while (rate > targetRate && rate % (targetRate * 2) == 0) {
        std::vector<std::int16_t> half(s.size() / 2);
        for (std::size_t i = 0; i < half.size(); ++i) {
            // At the ends a missing neighbour is replaced by the edge sample. The samples 0, 4, 8,
            // 4 become (0 + 0 + 4) / 4 = 1 and (4 + 16 + 4) / 4 = 6. The sums are made in int
            // because they can exceed 16 bits.
            const int a = s[2 * i > 0 ? 2 * i - 1 : 0], b = s[2 * i], c = s[2 * i + 1 < s.size() ? 2 * i + 1 : 2 * i];
            half[i] = static_cast<std::int16_t>((a + 2 * b + c) / 4);
        }
        s.swap(half);
        rate /= 2;
    }
    return engine::AudioClip(clip.name, rate, 1, std::move(s));
}

// Scales the samples so that the loudest one stands at `level` of full scale (silence stays).
engine::AudioClip Normalize(const engine::AudioClip& clip, float level) {
    std::vector<std::int16_t> s = clip.Data();
    int loudest = 0;
    // Widened to int first, as the absolute value of -32768 does not fit in 16 bits.
    for (const std::int16_t v : s) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    if (loudest == 0) return clip;
    // At level 0.708 the target peak is about 23199, so a loudest sample of 10000 gives a gain of
    // about 2.32. A clip peaking above the target is turned down the same way.
    const double gain = static_cast<double>(level) * 32767.0 / loudest;
    for (std::int16_t& v : s) v = static_cast<std::int16_t>(std::clamp(std::lround(v * gain), -32768l, 32767l));
    return engine::AudioClip(clip.name, clip.Frequency(), clip.Channels(), std::move(s));
}

// A missing, malformed or non-object manifest reads as empty, so the folder's clips are all spoken
// again.
json ReadManifest(const fs::path& folder) {
    auto text = engine::files::ReadAll(folder / ".manifest.json");
    json doc = text ? json::parse(*text, nullptr, false) : json::object();
    return doc.is_object() ? doc : json::object();
}

}  // namespace

SynthesisReport Synthesize(const std::vector<NarrationLine>& lines, const fs::path& outputFolder, const SynthesisOptions& options) {
    SynthesisReport report;
    std::map<std::string, std::vector<const NarrationLine*>> byFolder;
    for (const auto& line : lines) byFolder[line.folder].push_back(&line);

    // Is the synthesiser there at all?
    const pid_t probe = Spawn(options.program, {"--version"});
    // Checked before any folder is touched, so a missing program leaves existing clips and
    // manifests as they are.
    if (probe < 0 || !WaitOk(probe)) {
        report.synthesizerMissing = true;
        report.problems.push_back("'" + options.program + "' cannot be started: no narration is spoken");
        return report;
    }

    struct Job {
        const NarrationLine* line;
        fs::path folder;
        fs::path textFile, rawFile;
        std::string digest;
    };
    std::vector<Job> todo;
    std::map<std::string, json> manifests;
    for (auto& [folderName, folderLines] : byFolder) {
        const fs::path folder = outputFolder / folderName;
        std::error_code ec;
        fs::create_directories(folder, ec);
        json manifest = ReadManifest(folder);
        json kept = json::object();
        std::set<std::string> wanted;
        for (const NarrationLine* line : folderLines) {
            wanted.insert(line->key + ".wav");
            const std::string digest = Digest(*line, options.targetRate, options.peakLevel);
            const fs::path wav = folder / (line->key + ".wav");
            // The digest alone is not enough: a clip whose file was deleted is spoken again.
            if (manifest.value(line->key, std::string()) == digest && fs::is_regular_file(wav, ec)) {
                kept[line->key] = digest;
                ++report.kept;
                continue;
            }
            todo.push_back({line, folder, folder / (line->key + ".txt.part"), folder / (line->key + ".raw.part"), digest});
        }
        // No child has been started for a clip yet, so a ".part" file found here is left over from
        // an earlier run.
        for (const auto& file : fs::directory_iterator(folder, ec)) {
            const std::string name = file.path().filename().string();
            const bool part = file.path().extension() == ".part";
            if ((file.path().extension() == ".wav" && !wanted.count(name)) || part) {
                fs::remove(file.path(), ec);
                if (!part) ++report.removed;
            }
        }
        manifests[folderName] = kept;
    }

    // Several speakers at a time; each writes its own raw file.
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    // At least one slot is needed, or the loop below would never start a child and never end.
    const std::size_t jobs = static_cast<std::size_t>(options.jobs < 1 ? 1 : options.jobs);
    // Settles one job, whether its child ended or never started, and clears its temporary files in
    // both cases.
    auto finish = [&](std::size_t i, bool ok) {
        Job& job = todo[i];
        std::error_code ec;
        std::string error;
        std::shared_ptr<engine::AudioClip> clip;
        if (ok) {
            auto raw = engine::files::ReadAll(job.rawFile);
            if (raw) clip = engine::wav::Decode(*raw, job.line->key, &error);
        }
        // The rate is reduced before the peak is set, because smoothing afterwards could lower the
        // peak again. The digest is recorded only once the clip is written.
        if (clip && engine::files::WriteAtomic(job.folder / (job.line->key + ".wav"),
                                               engine::wav::Encode(Normalize(Reduce(*clip, options.targetRate), options.peakLevel)), &error)) {
            manifests[job.line->folder][job.line->key] = job.digest;
            ++report.made;
        } else {
            ++report.failed;
            report.problems.push_back("clip '" + job.line->key + "' could not be spoken" + (error.empty() ? "" : ": " + error));
        }
        fs::remove(job.textFile, ec);
        fs::remove(job.rawFile, ec);
    };
    while (next < todo.size() || !running.empty()) {
        while (next < todo.size() && running.size() < jobs) {
            Job& job = todo[next];
            std::string error;
            pid_t pid = -1;
            if (engine::files::WriteAtomic(job.textFile, job.line->text, &error))
                pid = Spawn(options.program, {"-v", job.line->voice, "-w", job.rawFile.string(), "-f", job.textFile.string()});
            if (pid < 0)
                finish(next, false);
            else
                running[pid] = next;
            ++next;
        }
        // Reached with nothing running when the last starts all failed; there is then no child to
        // wait for.
        if (running.empty()) continue;
        int status = 0;
        // Waits for whichever child ends first, so a slow clip does not hold up the free slots.
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            // No child left to wait for: everything still listed failed.
            for (auto& [pid, i] : running) finish(i, false);
            running.clear();
            continue;
        }
        auto it = running.find(done);
        if (it == running.end()) continue;
        // Copied out before the erase, which invalidates the iterator.
        const std::size_t i = it->second;
        running.erase(it);
        finish(i, WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Written once, after the last job is settled; until then each folder keeps the manifest of
    // the earlier run.
    for (auto& [folderName, manifest] : manifests) {
        std::string error;
        if (!engine::files::WriteAtomic(outputFolder / folderName / ".manifest.json", manifest.dump(1), &error))
            report.problems.push_back("could not record the clips of '" + folderName + "': " + error);
    }
    return report;
}

}  // namespace zel::tools
