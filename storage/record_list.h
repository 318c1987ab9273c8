#pragma once

#include "storage/hizmet_tablosu.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

// A list of records that readers share without copying: a reader keeps the version it took while
// the writer puts a new one in place. A list view shows the records of its last build this way,
// whatever the next evaluation lists. A part of a list (the upcoming of an evaluation) shares the
// records of the whole, so that a large portfolio is held once, not once per list.
class RecordList {
public:
    using Records = std::vector<hizmetTablosu>;
    using const_iterator = const hizmetTablosu*;

    RecordList() = default;
    explicit RecordList(Records records) { assign(std::move(records)); }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const hizmetTablosu& operator[](std::size_t index) const { return begin()[index]; }
    const hizmetTablosu& at(std::size_t index) const {
        if (index >= count_)
            throw std::out_of_range("RecordList::at");
        return (*this)[index];
    }
    const hizmetTablosu& front() const { return at(0); }
    const_iterator begin() const { return records_->data() + first_; }
    const_iterator end() const { return begin() + count_; }
    std::span<const hizmetTablosu> span() const { return {begin(), count_}; }
    operator std::span<const hizmetTablosu>() const { return span(); }

    // The records from `first` on, `count` of them, sharing these.
    RecordList part(std::size_t first, std::size_t count) const {
        if (first > count_ || count > count_ - first)
            throw std::out_of_range("RecordList::part");
        RecordList p = *this;
        p.first_ = first_ + first;
        p.count_ = count;
        return p;
    }
    // The same records of the same version: what a reader put in place is told apart from what a
    // new evaluation listed, though both may hold equal records.
    bool same_as(const RecordList& other) const {
        return records_ == other.records_ && first_ == other.first_ && count_ == other.count_;
    }

    void assign(Records records) {
        count_ = records.size();
        first_ = 0;
        records_ = std::make_shared<Records>(std::move(records));
    }
    void clear() { assign({}); }
    // Puts `record` in place of the one at `index`. Readers that share the records keep them as they
    // were: they are copied first unless this list is their only holder.
    void replace(std::size_t index, const hizmetTablosu& record) {
        if (index >= count_)
            throw std::out_of_range("RecordList::replace");
        if (records_.use_count() > 1)
            assign(Records(begin(), end()));
        (*records_)[first_ + index] = record;
    }

private:
    // Never shared as writable: `replace` writes only when no other list holds them.
    std::shared_ptr<Records> records_ = std::make_shared<Records>();
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
