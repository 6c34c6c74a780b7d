// LoadLibrary over the libraries provided by name: the name is found
// whatever its case, with or without ".dll" and a directory, a library
// provided again replaces the earlier one, every load runs the library's
// entry, and a name nobody provides is an error value.
#include "win16/kernel/library.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

namespace {

int gridLoads = 0;
int rulerLoads = 0;

TEST(LoadLibrary, FindsAProvidedLibraryByItsFileNameAndRunsItsEntryEachTime) {
    win16::kernel::provideLibrary("grid.dll", [] { gridLoads += 100; });
    win16::kernel::provideLibrary("Grid", [] { ++gridLoads; }); // in its place
    win16::kernel::provideLibrary("RULER", [] { ++rulerLoads; });

    const HINSTANCE grid = LoadLibrary("grid.dll");
    EXPECT_GE(grid, 32) << "a loaded library's handle is no error value";
    struct Case {
        const char *name;
        HINSTANCE expected;
    } same[] = {
        {"GRID.DLL", grid},
        {"Grid", grid},
        {"C:\\WINDOWS\\SYSTEM\\grid.dll", grid},
        {"/usr/lib/grid.dll", grid},
    };
    for (const Case &c : same)
        EXPECT_EQ(LoadLibrary(c.name), c.expected) << c.name;
    EXPECT_EQ(gridLoads, 5) << "the entry runs at every load";

    const HINSTANCE ruler = LoadLibrary("ruler.dll");
    EXPECT_GE(ruler, 32);
    EXPECT_NE(ruler, grid);
    EXPECT_EQ(rulerLoads, 1);
    EXPECT_EQ(gridLoads, 5);
}

TEST(LoadLibrary, ANameNobodyProvidesIsAnErrorValue) {
    for (const char *name : {"absent.dll", "grid.dl", "gridx.dll", ".dll", ""})
        EXPECT_LT(LoadLibrary(name), 32) << '"' << name << '"';
    EXPECT_LT(LoadLibrary(nullptr), 32);
}

TEST(MakeProcInstance, GivesTheProcedureItselfCallable) {
    FARPROC proc = reinterpret_cast<FARPROC>(+[] { ++gridLoads; });
    FARPROC instance = MakeProcInstance(proc, 1);
    ASSERT_NE(instance, nullptr);
    const int before = gridLoads;
    reinterpret_cast<void (*)()>(instance)();
    EXPECT_EQ(gridLoads, before + 1);
    FreeProcInstance(instance);
}

} // namespace
