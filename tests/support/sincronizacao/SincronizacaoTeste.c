/* Loaded (LD_PRELOAD) into a test's child process: the disk as a save meets it at the sync.
 * - TAVUKO_FALHA_SYNC names a folder: every fsync and fdatasync of a file under it fails with
 *   EIO, as a disk does that reports an error only when the data is written out (every write
 *   and the flush before it succeeded). Other files sync as usual.
 * - TAVUKO_ATRASO_SINCRONIZACAO_MS: every fsync, fdatasync and syncfs takes that many
 *   milliseconds longer (a slow network share); when TAVUKO_CONTAGEM_SINCRONIZACAO names a
 *   file, each call adds a line to it (the call, the thread and the moments it started and
 *   returned), so that a test can tell how many waits a save cost and whether they overlapped.
 * Built without the sanitizers whatever the tree uses: it is loaded behind their run-time,
 * which must come first in the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static int falha(int fd)
{
    const char* pasta = getenv("TAVUKO_FALHA_SYNC");
    if (!pasta || !*pasta)
        return 0;
    char link[64], caminho[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, caminho, sizeof caminho - 1);
    if (n <= 0)
        return 0;
    caminho[n] = 0;
    const size_t tamanho = strlen(pasta);
    return strncmp(caminho, pasta, tamanho) == 0 && (caminho[tamanho] == '/' || caminho[tamanho] == 0);
}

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

static int sincronizar(const char* nome, int fd)
{
    if (falha(fd)) {
        errno = EIO;
        return -1;
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, nome);
    atrasar(nome);
    return real ? real(fd) : 0;
}

int fdatasync(int fd)
{
    return sincronizar("fdatasync", fd);
}

int fsync(int fd)
{
    return sincronizar("fsync", fd);
}

int syncfs(int fd)
{
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    atrasar("syncfs");
    return real ? real(fd) : 0;
}
