#include "hostile/mapping_ballast.h"

namespace hostile {

namespace {

constexpr std::size_t kPage = 4096;
// Each reservation holds this many pages, every other one committed.
constexpr std::size_t kReservationPages = 16384;
// Far above Linux's default of 65,530 mappings: only a guard against a system without a
// limit.
constexpr std::size_t kMostCommits = 200000;

} // namespace

MappingBallast::MappingBallast(std::size_t spare) {
    committed_.reserve(kMostCommits);
    while (committed_.size() < kMostCommits && !exhausted_) {
        auto* reservation = static_cast<char*>(
            VirtualAlloc(nullptr, kReservationPages * kPage, MEM_RESERVE, PAGE_NOACCESS));
        if (reservation == nullptr) {
            exhausted_ = true;
            break;
        }
        reservations_.push_back(reservation);
        for (std::size_t page = 0; page < kReservationPages && committed_.size() < kMostCommits;
             page += 2) {
            char* at = reservation + page * kPage;
            if (VirtualAlloc(at, kPage, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
                exhausted_ = true;
                break;
            }
            committed_.push_back(at);
        }
    }
    // Decommitting a page between two reserved ones merges its three mappings into one.
    for (std::size_t i = 0; i < spare && !committed_.empty(); ++i) {
        VirtualFree(committed_.back(), kPage, MEM_DECOMMIT);
        committed_.pop_back();
    }
}

MappingBallast::~MappingBallast() {
    for (void* reservation : reservations_)
        VirtualFree(reservation, 0, MEM_RELEASE);
}

} // namespace hostile
