// Entry point of the game executable: parse the flags and run.
#include <iostream>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::string error;
    auto opts = app::ParseOptions(argc, argv, error);
    if (!opts) {
        std::cerr << "blockwise: " << error << "\n" << app::UsageText();
        return 2;
    }
    if (opts->help) {
        std::cout << app::UsageText();
        return 0;
    }
    return app::RunApp(*opts);
}
