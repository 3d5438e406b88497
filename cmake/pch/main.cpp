// The program that the tests' precompiled header sets are compiled with; see MervokHelpers.cmake.
int main()
{
    return 0;
}
