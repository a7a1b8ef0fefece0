// Stand-in for the separate updater program. It records the arguments it was started with,
// one per line, in a file beside itself named after it with ".args" appended (whole when it
// appears: written under another name first), and ends.
// When a file named after it with ".esperar" appended exists, it stays running for up to
// 30 seconds first (tests of ending started processes use that).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    char caminho[4096] = {0};
    const ssize_t n = readlink("/proc/self/exe", caminho, sizeof(caminho) - 1);
    std::string proprio = n > 0 ? std::string(caminho, static_cast<size_t>(n)) : std::string(argv[0]);
    {
        std::ofstream saida(proprio + ".args.parcial", std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            saida << argv[i] << "\n";
    }
    std::rename((proprio + ".args.parcial").c_str(), (proprio + ".args").c_str());
    if (std::ifstream(proprio + ".esperar").good())
        std::this_thread::sleep_for(std::chrono::seconds(30));
    return 0;
}
