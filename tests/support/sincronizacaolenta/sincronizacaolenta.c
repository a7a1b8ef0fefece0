/* A slow disk, as a program started with this library in LD_PRELOAD meets it: every fsync,
 * fdatasync and syncfs takes TAVUKO_ATRASO_SINCRONIZACAO_MS milliseconds longer (a network
 * share), and, when TAVUKO_CONTAGEM_SINCRONIZACAO names a file, each call adds a line to it
 * (the call, the thread and the moment it returned), so that a test can tell how many
 * waits a save cost and whether they overlapped. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static void atrasar(const char* nome)
{
    const char* ms = getenv("TAVUKO_ATRASO_SINCRONIZACAO_MS");
    struct timespec antes;
    clock_gettime(CLOCK_MONOTONIC, &antes);
    if (ms && *ms) {
        const long n = atol(ms);
        struct timespec t = {n / 1000, (n % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0) {
        }
    }
    const char* arquivo = getenv("TAVUKO_CONTAGEM_SINCRONIZACAO");
    if (arquivo && *arquivo) {
        struct timespec depois;
        clock_gettime(CLOCK_MONOTONIC, &depois);
        char linha[128];
        const int n = snprintf(linha, sizeof linha, "%s %ld %ld.%03ld %ld.%03ld\n", nome, (long)syscall(SYS_gettid),
                               (long)antes.tv_sec, antes.tv_nsec / 1000000L, (long)depois.tv_sec,
                               depois.tv_nsec / 1000000L);
        const int fd = open(arquivo, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (write(fd, linha, (size_t)n) < 0) {
                /* the count is only a help */
            }
            close(fd);
        }
    }
}

int fsync(int fd)
{
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    atrasar("fsync");
    return real(fd);
}

int fdatasync(int fd)
{
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    atrasar("fdatasync");
    return real(fd);
}

int syncfs(int fd)
{
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    atrasar("syncfs");
    return real(fd);
}
