// The translation unit that a precompiled header set is compiled with; see MervokHelpers.cmake.
