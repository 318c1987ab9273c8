#pragma once

#include "storage/veritabani.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// Stores the days an evaluation counted on a connection of its own, away from the app thread: on the
// first start of a day every record's days change, and their writes would hold up a frame. A batch is
// one transaction, and each day is written only where the record still holds the days that were read,
// so a record saved since keeps what was saved. Batches are written one after another, in order.
class DayWriter {
public:
    // Runs `work` away from the app thread: a thread of its own unless a test gives another way, for
    // instance one that runs the work when the test says, so that what it sees never depends on timing.
    using Runner = std::function<void(std::function<void()> work)>;

    // `folder` holds manager.db; it is read when each batch starts.
    explicit DayWriter(const QString& folder);
    // Waits for a batch under way; one still waiting is dropped (see `finish`).
    ~DayWriter();
    DayWriter(const DayWriter&) = delete;
    DayWriter& operator=(const DayWriter&) = delete;

    void set_runner(Runner runner) { runner_ = std::move(runner); }

    // Hands over a batch; it starts at once, or after the one under way.
    void write(std::vector<veritabani::GunYazimi> days);

    struct Outcome {
        int written = 0;
        // The file's change counter when the batch began (see storage/change_counter.h): its commit
        // made it one more.
        std::optional<quint32> counter;
        QString error;                                        // empty when the batch was stored
        int code = 0;                                         // SQLite's primary result code of the failure
        bool waits() const { return code == 5 || code == 6; } // another writer held the file
    };
    // On the app thread: what the batches that ended since came to, oldest first; the next batch
    // waiting starts.
    std::vector<Outcome> take_finished();
    // Whether a batch waits or is under way.
    bool busy() const;
    // Every batch handed over is stored before this returns, those still waiting on the calling
    // thread: for a read of the stored days that must see them, and at quit. (A batch that a test's
    // runner holds is the test's to run first.)
    std::vector<Outcome> finish();

private:
    struct Shared;
    void start_next();
    std::vector<Outcome> take();

    const QString& folder_;
    Runner runner_;
    std::shared_ptr<Shared> shared_;
    std::vector<veritabani::GunYazimi> waiting_;
    std::thread thread_;
};
