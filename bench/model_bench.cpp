// Cost of a recalculation, of each user action on the selection, and of the
// emulated x87 operations underneath. Every benchmark also reports the heap
// allocations it made per iteration: a recalculation is meant to make none.
#include "assessment.h"
#include "cellvalue.h"
#include "extendedarithmetic.h"
#include "optimiser.h"
#include "recalculate.h"
#include "scheme.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

void *allocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void *allocateAligned(std::size_t size, std::align_val_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void *p = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Every allocation of the program goes through these, so the benchmarks can
// count them.
void *operator new(std::size_t size)
{
    return allocate(size);
}
void *operator new[](std::size_t size)
{
    return allocate(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new(std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void *operator new[](std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

namespace {

using tessora::Assessment;
using tessora::CellValue;
namespace x87 = tessora::x87;

// Counts the allocations made between construction and report().
class AllocationMeter
{
public:
    AllocationMeter() : m_start(g_allocations.load(std::memory_order_relaxed)) {}

    void report(benchmark::State &state) const
    {
        const auto made = g_allocations.load(std::memory_order_relaxed) - m_start;
        state.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t m_start;
};

// The window's state once a user has picked the 45% level.
struct Level4Assessment
{
    Level4Assessment()
    {
        a.nullConversion = tessora::NullConversion::Lenient;
        tessora::ApplyRecommendedLevel(a, 4);
    }
    Assessment a;
};

// Building the tables allocates; shown here so that the counter is seen to work.
void BM_ConstructAssessment(benchmark::State &state)
{
    const AllocationMeter meter;
    for (auto _ : state) {
        Assessment a;
        benchmark::DoNotOptimize(&a);
    }
    meter.report(state);
}
BENCHMARK(BM_ConstructAssessment);

// Row 3 (水平板类构件) has a nonzero ratio at level 4.
constexpr int kRow = 3;

void BM_Recalculate(benchmark::State &state)
{
    Level4Assessment s;
    const AllocationMeter meter;
    for (auto _ : state) {
        tessora::Recalculate(s.a);
        benchmark::ClobberMemory();
    }
    meter.report(state);
}
BENCHMARK(BM_Recalculate);

void BM_ApplyRecommendedLevel(benchmark::State &state)
{
    Level4Assessment s;
    int level = 4;
    const AllocationMeter meter;
    for (auto _ : state) {
        level = level == 4 ? 5 : 4; // two levels, so the values change every time
        tessora::ApplyRecommendedLevel(s.a, level);
        benchmark::ClobberMemory();
    }
    meter.report(state);
}
BENCHMARK(BM_ApplyRecommendedLevel);

void BM_SetItemEnabled(benchmark::State &state)
{
    Level4Assessment s;
    bool enabled = true;
    const AllocationMeter meter;
    for (auto _ : state) {
        enabled = !enabled; // untick, tick, untick, ...
        tessora::setItemEnabled(s.a, kRow, enabled);
        benchmark::ClobberMemory();
    }
    meter.report(state);
}
BENCHMARK(BM_SetItemEnabled);

void BM_SetSelectedRatio(benchmark::State &state)
{
    Level4Assessment s;
    const CellValue ratios[] = {CellValue::real(60.0), CellValue::real(85.0)};
    std::size_t next = 0;
    const AllocationMeter meter;
    for (auto _ : state) {
        tessora::setSelectedRatio(s.a, kRow, ratios[next]);
        next ^= 1;
        benchmark::ClobberMemory();
    }
    meter.report(state);
}
BENCHMARK(BM_SetSelectedRatio);

void BM_ClearSelectedRatio(benchmark::State &state)
{
    Level4Assessment s;
    const CellValue null;
    const AllocationMeter meter;
    for (auto _ : state) {
        tessora::setSelectedRatio(s.a, kRow, null);
        benchmark::ClobberMemory();
    }
    meter.report(state);
}
BENCHMARK(BM_ClearSelectedRatio);

// The least-cost answer for one target as the window asks for it: copying
// the assessment, the cheapest scheme, four alternatives and the cheapest
// without thin rows, all checked with the real calculation. Meant to stay
// well under 50 ms.
void BM_OptimiseOneTarget(benchmark::State &state)
{
    Assessment a;
    a.nullConversion = tessora::NullConversion::Lenient;
    const double target = static_cast<double>(state.range(0));
    for (auto _ : state) {
        tessora::Optimiser optimiser(a, tessora::OptimiserLimits{});
        benchmark::DoNotOptimize(optimiser.optimise(target));
    }
}
BENCHMARK(BM_OptimiseOneTarget)->Arg(50)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond);

// The same when every row costs something, so ten rows are searched and
// 1024 sets of rows compete for the alternatives.
void BM_OptimiseEveryRowPriced(benchmark::State &state)
{
    Assessment a;
    a.nullConversion = tessora::NullConversion::Lenient;
    a.statistics.setCell(7, tessora::StatisticsTable::PriceDifference, CellValue::real(150.0));
    a.statistics.setCell(9, tessora::StatisticsTable::PriceDifference, CellValue::real(80.0));
    for (auto _ : state) {
        tessora::Optimiser optimiser(a, tessora::OptimiserLimits{});
        benchmark::DoNotOptimize(optimiser.optimise(static_cast<double>(state.range(0))));
    }
}
BENCHMARK(BM_OptimiseEveryRowPriced)->Arg(50)->Arg(80)->Unit(benchmark::kMillisecond);

// The frontier of the chart: about 200 cheapest schemes from 0 to the top.
void BM_OptimiseFrontier(benchmark::State &state)
{
    Assessment a;
    a.nullConversion = tessora::NullConversion::Lenient;
    for (auto _ : state) {
        tessora::Optimiser optimiser(a, tessora::OptimiserLimits{});
        benchmark::DoNotOptimize(optimiser.frontier());
    }
}
BENCHMARK(BM_OptimiseFrontier)->Unit(benchmark::kMillisecond);

// Operands of the sizes the assessment uses, cycled so that nothing folds.
struct Operands
{
    Operands()
    {
        std::mt19937_64 rng(2026);
        for (std::size_t i = 0; i < kCount; ++i) {
            a[i] = static_cast<double>(rng() % 10001) / 100.0;
            b[i] = static_cast<double>(rng() % 1000000 + 1) / 100.0;
            count[i] = static_cast<std::int64_t>(rng() % 100'000'000);
        }
    }
    static constexpr std::size_t kCount = 1024;
    std::array<double, kCount> a{};
    std::array<double, kCount> b{};
    std::array<std::int64_t, kCount> count{};
};

template <class Operation> void runOperation(benchmark::State &state, Operation operation)
{
    const Operands ops;
    std::size_t i = 0;
    const AllocationMeter meter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(ops, i));
        i = (i + 1) % Operands::kCount;
    }
    meter.report(state);
}

void BM_X87Multiply(benchmark::State &state)
{
    runOperation(state,
                 [](const Operands &o, std::size_t i) { return x87::multiply(o.a[i], o.b[i]); });
}
BENCHMARK(BM_X87Multiply);

void BM_X87Divide(benchmark::State &state)
{
    runOperation(state,
                 [](const Operands &o, std::size_t i) { return x87::divide(o.a[i], o.b[i]); });
}
BENCHMARK(BM_X87Divide);

void BM_X87Add(benchmark::State &state)
{
    runOperation(state, [](const Operands &o, std::size_t i) { return x87::add(o.a[i], o.b[i]); });
}
BENCHMARK(BM_X87Add);

void BM_X87ToCurrency(benchmark::State &state)
{
    runOperation(state, [](const Operands &o, std::size_t i) { return x87::toCurrency(o.b[i]); });
}
BENCHMARK(BM_X87ToCurrency);

void BM_X87MultiplyCurrency(benchmark::State &state)
{
    runOperation(state, [](const Operands &o, std::size_t i) {
        return x87::multiplyCurrency(o.count[i], o.a[i]);
    });
}
BENCHMARK(BM_X87MultiplyCurrency);

} // namespace

BENCHMARK_MAIN();
