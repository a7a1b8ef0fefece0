/* Loaded (LD_PRELOAD) into a test's child process: every fsync and fdatasync of a file under
 * the folder named by TAVUKO_FALHA_SYNC fails with EIO, as a disk does that reports an error
 * only when the data is written out (every write and the flush before it succeeded). Other
 * files sync as usual. Built without the sanitizers: it is loaded after their run-time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

int fdatasync(int fd)
{
    if (falha(fd)) {
        errno = EIO;
        return -1;
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    return real ? real(fd) : 0;
}

int fsync(int fd)
{
    if (falha(fd)) {
        errno = EIO;
        return -1;
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real ? real(fd) : 0;
}
