// A drop-down list of the main window as plain data: items with a text and
// an owned object, a selected position, an enabled state, optionally kept
// sorted by text ignoring case. Nothing here notifies anybody: the window
// mirrors the list after each handler, and a position set by the program is
// never a user's choice.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/TextCore.h"

namespace trev {

// The object type of a list whose items carry none.
struct TAucunObjet {};

template <class T = TAucunObjet>
class TListe {
public:
    struct Item {
        std::string Text;
        std::unique_ptr<T> Object;
    };

    explicit TListe(bool sorted = false) : sorted_(sorted) {}
    TListe(const TListe&) = delete;
    TListe& operator=(const TListe&) = delete;

    bool Sorted() const { return sorted_; }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }

    const std::string& Text(int i) const { return items_.at(Checked(i)).Text; }
    T* Object(int i) const { return items_.at(Checked(i)).Object.get(); }

    // Adds an item (at its sorted place in a sorted list, else at the end)
    // and returns its position. The selection stays on the same item.
    int Add(std::string text, std::unique_ptr<T> object = nullptr) {
        std::size_t pos = items_.size();
        if (sorted_) {
            // After the last item that does not sort after the new text.
            std::size_t lo = 0, hi = items_.size();
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (CompareTextLocale(items_[mid].Text, text) <= 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            pos = lo;
        }
        if (pos == items_.size()) {
            if (indexValid_) {
                const std::uint32_t h = Empreinte(text);
                if (Cherche(text, h) < 0) Indexe(h, static_cast<int>(pos));
            }
        } else {
            indexValid_ = false;
            if (itemIndex_ >= static_cast<int>(pos)) ++itemIndex_;
        }
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), Item{std::move(text), std::move(object)});
        ++revision_;
        return static_cast<int>(pos);
    }

    // Adds an item as Add does unless the list holds one whose whole text
    // equals `text` ignoring letter case; returns the new item's position,
    // or -1 (the object released) when there was one. Folds the text once.
    int AddUnique(std::string text, std::unique_ptr<T> object = nullptr) {
        if (sorted_) {
            if (IndexOf(text) >= 0) return -1;
            return Add(std::move(text), std::move(object));
        }
        if (!indexValid_) Reindex();
        const std::uint32_t h = Empreinte(text);
        if (Cherche(text, h) >= 0) return -1;
        const int pos = Count();
        Indexe(h, pos);
        items_.push_back(Item{std::move(text), std::move(object)});
        ++revision_;
        return pos;
    }

    // Removes item i (its object is released); the selection is lost when
    // it was on that item and follows its item otherwise.
    void Delete(int i) {
        items_.erase(items_.begin() + Checked(i));
        if (itemIndex_ == i)
            itemIndex_ = -1;
        else if (itemIndex_ > i)
            --itemIndex_;
        indexValid_ = false;
        ++revision_;
    }

    // Empties the list and releases every object; no selection remains.
    void Clear() {
        items_.clear();
        ViderIndex();
        indexValid_ = true;
        itemIndex_ = -1;
        ++revision_;
    }

    // Position of the first item whose whole text equals `text` ignoring
    // letter case; -1 when none.
    int IndexOf(std::string_view text) const {
        if (!indexValid_) Reindex();
        return Cherche(text, Empreinte(text));
    }

    // Selected position, -1 when none.
    int ItemIndex() const { return itemIndex_; }
    // Selects position i; a position outside the list leaves no selection.
    void SetItemIndex(int i) {
        const int v = (i >= 0 && i < Count()) ? i : -1;
        if (v != itemIndex_) {
            itemIndex_ = v;
            ++revision_;
        }
    }
    // The text the list shows: the selected item's, empty when none.
    std::string SelectedText() const { return itemIndex_ < 0 ? std::string() : items_[itemIndex_].Text; }
    T* SelectedObject() const { return itemIndex_ < 0 ? nullptr : items_[itemIndex_].Object.get(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) {
        if (on != enabled_) {
            enabled_ = on;
            ++revision_;
        }
    }

    // Changes with every change of items, selection or enabled state; the
    // window compares it to know what to mirror.
    std::uint64_t Revision() const { return revision_; }

private:
    std::size_t Checked(int i) const {
        if (i < 0 || i >= Count()) throw std::out_of_range("list index out of bounds");
        return static_cast<std::size_t>(i);
    }
    void Reindex() const {
        ViderIndex();
        for (std::size_t k = 0; k < items_.size(); ++k) {
            const std::uint32_t h = Empreinte(items_[k].Text);
            if (Cherche(items_[k].Text, h) < 0) Indexe(h, static_cast<int>(k));
        }
        indexValid_ = true;
    }

    // The index is an open-addressing table of item positions keyed by a
    // hash of the folded text, so that adding an item allocates neither a
    // folded copy of its text nor a node. Two texts have the same hash when
    // their folded keys are equal: the hash of an ASCII text folds its
    // letters on the way, any other text hashes its FoldKey.
    struct Case {
        std::uint32_t Hash;
        std::int32_t Pos;  // -1: empty
    };
    static std::uint32_t EmpreinteOctets(std::string_view s) {
        std::uint64_t h = 14695981039346656037ull;
        for (const unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    static std::uint32_t Empreinte(std::string_view s) {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : s) {
            if (c >= 0x80) return EmpreinteOctets(FoldKey(s));
            if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
            h = (h ^ c) * 1099511628211ull;
        }
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    // Position of the indexed item whose text equals `text` ignoring case.
    int Cherche(std::string_view text, std::uint32_t h) const {
        if (cases_.empty()) return -1;
        const std::size_t masque = cases_.size() - 1;
        for (std::size_t i = h & masque;; i = (i + 1) & masque) {
            const Case& c = cases_[i];
            if (c.Pos < 0) return -1;
            if (c.Hash == h && SameTextLocale(items_[static_cast<std::size_t>(c.Pos)].Text, text)) return c.Pos;
        }
    }
    // Indexes position `pos` (whose text Cherche did not find).
    void Indexe(std::uint32_t h, int pos) const {
        if ((nbIndexes_ + 1) * 2 > cases_.size()) {
            // At most half full: twice the size, the stored hashes reused.
            std::vector<Case> anciennes(std::max<std::size_t>(16, cases_.size() * 2), Case{0, -1});
            anciennes.swap(cases_);
            const std::size_t masque = cases_.size() - 1;
            for (const Case& c : anciennes)
                if (c.Pos >= 0) {
                    std::size_t i = c.Hash & masque;
                    while (cases_[i].Pos >= 0) i = (i + 1) & masque;
                    cases_[i] = c;
                }
        }
        const std::size_t masque = cases_.size() - 1;
        std::size_t i = h & masque;
        while (cases_[i].Pos >= 0) i = (i + 1) & masque;
        cases_[i] = Case{h, static_cast<std::int32_t>(pos)};
        ++nbIndexes_;
    }
    // Empties the index, keeping its size for the next fill.
    void ViderIndex() const {
        std::fill(cases_.begin(), cases_.end(), Case{0, -1});
        nbIndexes_ = 0;
    }

    bool sorted_;
    std::vector<Item> items_;
    int itemIndex_ = -1;
    bool enabled_ = true;
    std::uint64_t revision_ = 0;
    // First position of each folded text; rebuilt after an insertion in the
    // middle or a deletion.
    mutable std::vector<Case> cases_;
    mutable std::size_t nbIndexes_ = 0;
    mutable bool indexValid_ = true;
};

}  // namespace trev
