#pragma once

#include "storage/hizmet_tablosu.h"

#include <compare>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A list of records that readers share without copying: a reader keeps the version it took while
// the writer puts a new one in place. A list view shows the records of its last build this way,
// whatever the next evaluation lists. A list may show the records of another in an order of its own
// (the evaluation's order of days over the records as the database read them), and a part of a list
// (the upcoming) shares the records of the whole: a large portfolio is held once, not once per list.
class RecordList {
public:
    using Records = std::vector<hizmetTablosu>;
    using Order = std::vector<std::uint32_t>;

    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = hizmetTablosu;
        using difference_type = std::ptrdiff_t;
        using pointer = const hizmetTablosu*;
        using reference = const hizmetTablosu&;

        const_iterator() = default;
        const_iterator(const RecordList* list, std::size_t at) : list_(list), at_(at) {}
        reference operator*() const { return (*list_)[at_]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() { return *this += 1; }
        const_iterator operator++(int) { return std::exchange(*this, *this + 1); }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator--(int) { return std::exchange(*this, *this - 1); }
        const_iterator& operator+=(difference_type n) {
            at_ = static_cast<std::size_t>(static_cast<difference_type>(at_) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

    private:
        const RecordList* list_ = nullptr;
        std::size_t at_ = 0;
    };

    RecordList() = default;
    explicit RecordList(Records records) { assign(std::move(records)); }
    // The records another holder keeps: it writes them in place only while it holds them alone
    // (`use_count` 1), never while a list shows them.
    explicit RecordList(std::shared_ptr<Records> records)
        : records_(std::move(records)), count_(records_->size()) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const hizmetTablosu& operator[](std::size_t index) const {
        const std::size_t at = first_ + index;
        return (*records_)[order_ ? (*order_)[at] : at];
    }
    const hizmetTablosu& at(std::size_t index) const {
        if (index >= count_)
            throw std::out_of_range("RecordList::at");
        return (*this)[index];
    }
    const hizmetTablosu& front() const { return at(0); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

    // The records from `first` on, `count` of them, sharing these.
    RecordList part(std::size_t first, std::size_t count) const {
        if (first > count_ || count > count_ - first)
            throw std::out_of_range("RecordList::part");
        RecordList p = *this;
        p.first_ = first_ + first;
        p.count_ = count;
        return p;
    }
    // The records at the places `places` names here, in that order (all of them in another order,
    // or those a search found), sharing these.
    RecordList picked(Order places) const {
        for (std::uint32_t& place : places) {
            if (place >= count_)
                throw std::out_of_range("RecordList::picked");
            const std::size_t at = first_ + place;
            place = static_cast<std::uint32_t>(order_ ? (*order_)[at] : at);
        }
        RecordList picked = *this;
        picked.count_ = places.size();
        picked.order_ = std::make_shared<const Order>(std::move(places));
        picked.first_ = 0;
        return picked;
    }
    // The same records of the same version in the same order: what a reader put in place is told
    // apart from what a new evaluation listed, though both may hold equal records.
    bool same_as(const RecordList& other) const {
        return records_ == other.records_ && order_ == other.order_ && first_ == other.first_ &&
               count_ == other.count_;
    }

    void assign(Records records) {
        count_ = records.size();
        first_ = 0;
        order_.reset();
        records_ = std::make_shared<Records>(std::move(records));
    }
    void clear() { assign({}); }
    // Puts `record` in place of the one at `index`. Readers that share the records keep them as they
    // were: they are copied first (all of them, in their order) unless this list is their only holder.
    void replace(std::size_t index, const hizmetTablosu& record) {
        if (index >= count_)
            throw std::out_of_range("RecordList::replace");
        if (records_.use_count() > 1)
            records_ = std::make_shared<Records>(*records_);
        const std::size_t at = first_ + index;
        (*records_)[order_ ? (*order_)[at] : at] = record;
    }

private:
    std::shared_ptr<Records> records_ = std::make_shared<Records>();
    // Where each place of the list finds its record; none: in the order of `records_`.
    std::shared_ptr<const Order> order_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
