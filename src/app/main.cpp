// Entry point of the game executable: parse the flags and run.
#include <iostream>

#include "app/App.h"
#include "app/Options.h"
#include "engine/Storage.h"

int main(int argc, char** argv) {
    // A save that runs into the file-size limit fails and is logged; the old save stays.
    eng::IgnoreFileSizeSignal();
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
