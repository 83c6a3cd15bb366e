#pragma once

namespace norven::test {

// Each runs one Qt Test class and returns its failure count.
int RunMainWindowTests(int argc, char** argv);
int RunMessageBoxTests(int argc, char** argv);
int RunStartupTests(int argc, char** argv);

}  // namespace norven::test
