/*
 * Runs parts 0 to count - 1 on the calling thread and up to cores - 1 helper threads. The threads
 * share an atomic next index and a failed flag. Each jthread joins at the end of the inner block,
 * before the result is read.
 */
#include "pngrows/in_parts.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace pngrows {
namespace {

// Takes parts in turn until none is left or one fails.
void takeParts(std::size_t count, std::atomic<std::size_t> &next, std::atomic<bool> &failed,
               const std::function<PartWork()> &start) {
    try {
        const PartWork work = start();
        // next++ is atomic, so each index goes to exactly one thread, and no part is claimed once
        // failed is set.
        for (std::size_t k; !failed && (k = next++) < count;)
            if (!work(k)) failed = true;
    } catch (const std::exception &) {
        failed = true;
    }
}

} // namespace

bool inParts(std::size_t count, const std::function<PartWork()> &start) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // The calling thread also takes parts, so 8 cores and 3 parts give 2 helpers, and one part
        // gives none.
        const std::size_t helpers = count ? std::min<std::size_t>(cores - 1, count - 1) : 0;
        std::vector<std::jthread> threads;
        try {
            threads.reserve(helpers);
            for (std::size_t i = 0; i < helpers; ++i)
                threads.emplace_back(takeParts, count, std::ref(next), std::ref(failed),
                                     std::cref(start));
        } catch (const std::system_error &) {
            // Fewer helpers: the parts are taken by those there are.
        }
        // Leaving this block joins the helpers, so every part taken has finished before failed is
        // read.
        takeParts(count, next, failed, start);
    }
    return !failed && next >= count;
}

} // namespace pngrows
