#pragma once

#include "storage/hizmet_tablosu.h"

#include <memory>
#include <vector>

// A list of records that readers share without copying: a reader keeps the version it took while
// the writer puts a new one in place. A list view shows the records of its last build this way,
// whatever the next evaluation lists.
class RecordList {
public:
    using Records = std::vector<hizmetTablosu>;

    std::size_t size() const { return records_->size(); }
    bool empty() const { return records_->empty(); }
    const hizmetTablosu& operator[](std::size_t index) const { return (*records_)[index]; }
    Records::const_iterator begin() const { return records_->begin(); }
    Records::const_iterator end() const { return records_->end(); }

    void assign(Records records) { records_ = std::make_shared<const Records>(std::move(records)); }
    // Puts a list in place that another reader already shares (a filtered view of an evaluation).
    void share_from(std::shared_ptr<const Records> records) { records_ = std::move(records); }
    void clear() { assign({}); }
    std::shared_ptr<const Records> share() const { return records_; }

private:
    std::shared_ptr<const Records> records_ = std::make_shared<const Records>();
};
