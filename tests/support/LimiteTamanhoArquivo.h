// A full disk, as this process and the programs it starts meet it: while the object lives no
// file written may grow past `bytes` (0: nothing can be written at all), for root too. A
// write beyond it fails with EFBIG ("File too large") instead of ending the process (the
// limit's signal is ignored, and so it is in the programs started meanwhile).
#pragma once

#include <csignal>
#include <sys/resource.h>

class LimiteTamanhoArquivo
{
public:
    explicit LimiteTamanhoArquivo(rlim_t bytes = 0)
    {
        getrlimit(RLIMIT_FSIZE, &antigo);
        rlimit novo = antigo;
        novo.rlim_cur = bytes;
        sinalAntigo = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteTamanhoArquivo()
    {
        setrlimit(RLIMIT_FSIZE, &antigo);
        std::signal(SIGXFSZ, sinalAntigo);
    }
    LimiteTamanhoArquivo(const LimiteTamanhoArquivo&) = delete;
    LimiteTamanhoArquivo& operator=(const LimiteTamanhoArquivo&) = delete;

private:
    rlimit antigo{};
    void (*sinalAntigo)(int) = nullptr;
};
