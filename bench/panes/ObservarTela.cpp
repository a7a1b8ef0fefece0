// observar-tela: watches what the X screen shows, for the opening benchmark
// (bench/mainwindow/abertura_paineis.py), which times a program from its start to its panes
// on the screen the way a user sees them, from outside the program.
//
//   observar-tela STABLE_MS LIMIT_MS [PPM]
//
// Takes pictures of the root window one after the other (X shared memory: a few ms each).
// After the first one it writes "ready" on the standard output; the benchmark starts the
// program then. It ends once the
// screen has changed and then stayed the same for STABLE_MS, or after LIMIT_MS, and writes
// one line a picture in which something changed:
//   t MS HASH H00 H01 H10 H11
// MS the monotonic clock's reading (ms) when the picture was taken, HASH the whole screen's
// hash, Hrc the hash of the screen's quarter at row r, column c; the last line is "end MS N",
// N the number of pictures taken.
// With PPM the last picture is written there; with OBSERVAR_PASTA naming a folder, every
// picture that changed is written there as MS.ppm (slow: for looking, not for timing).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

// The monotonic clock's reading now (ms), as the benchmark reads it.
long long agoraMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

uint64_t hashRegiao(const XImage* img, int x0, int y0, int largura, int altura)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = y0; y < y0 + altura; ++y) {
        const auto* linha = reinterpret_cast<const uint32_t*>(img->data + size_t(y) * img->bytes_per_line) + x0;
        for (int x = 0; x < largura; ++x)
            h = (h ^ (linha[x] & 0xFFFFFFu)) * 1099511628211ull;
    }
    return h;
}

// The picture as a binary PPM.
void gravarPpm(const XImage* img, const std::string& caminho)
{
    FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", img->width, img->height);
    std::vector<unsigned char> linha(size_t(img->width) * 3);
    for (int y = 0; y < img->height; ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(img->data + size_t(y) * img->bytes_per_line);
        for (int x = 0; x < img->width; ++x) {
            linha[3 * x] = (p[x] >> 16) & 255;
            linha[3 * x + 1] = (p[x] >> 8) & 255;
            linha[3 * x + 2] = p[x] & 255;
        }
        std::fwrite(linha.data(), 1, linha.size(), f);
    }
    std::fclose(f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STABLE_MS LIMIT_MS [PPM]\n", argv[0]);
        return 2;
    }
    const long long estavel = std::atoll(argv[1]);
    const long long limite = std::atoll(argv[2]);
    Display* d = XOpenDisplay(nullptr);
    if (!d || !XShmQueryExtension(d)) {
        std::fprintf(stderr, "no X display with shared memory pictures\n");
        return 1;
    }
    const int tela = DefaultScreen(d);
    const Window raiz = RootWindow(d, tela);
    const int w = DisplayWidth(d, tela), a = DisplayHeight(d, tela);
    XShmSegmentInfo shm{};
    XImage* img = XShmCreateImage(d, DefaultVisual(d, tela), DefaultDepth(d, tela), ZPixmap, nullptr, &shm, w, a);
    if (!img || img->bits_per_pixel != 32) {
        std::fprintf(stderr, "the screen is not 24/32 bits deep\n");
        return 1;
    }
    shm.shmid = shmget(IPC_PRIVATE, size_t(img->bytes_per_line) * a, IPC_CREAT | 0600);
    shm.shmaddr = img->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(d, &shm);
    XSync(d, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);   // goes once both sides let go

    const char* pasta = std::getenv("OBSERVAR_PASTA");
    struct Quadro
    {
        long long ms;
        uint64_t h[5];
    };
    std::vector<Quadro> quadros;
    long fotos = 0;
    bool mudou = false;
    const long long inicio = agoraMs();
    long long desde = inicio;
    for (;;) {
        XShmGetImage(d, raiz, img, 0, 0, AllPlanes);
        ++fotos;
        const long long agora = agoraMs();
        const Quadro q{agora, {hashRegiao(img, 0, 0, w, a), hashRegiao(img, 0, 0, w / 2, a / 2),
                               hashRegiao(img, w / 2, 0, w - w / 2, a / 2), hashRegiao(img, 0, a / 2, w / 2, a - a / 2),
                               hashRegiao(img, w / 2, a / 2, w - w / 2, a - a / 2)}};
        if (quadros.empty()) {
            quadros.push_back(q);
            std::printf("ready\n");
            std::fflush(stdout);
            desde = agora;
        } else if (q.h[0] != quadros.back().h[0]) {
            quadros.push_back(q);
            mudou = true;
            desde = agora;
            if (pasta)
                gravarPpm(img, std::string(pasta) + "/" + std::to_string(agora) + ".ppm");
        }
        if ((mudou && agora - desde >= estavel) || agora - inicio >= limite)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const Quadro& q : quadros)
        std::printf("t %lld %016llx %016llx %016llx %016llx %016llx\n", q.ms, (unsigned long long)q.h[0],
                    (unsigned long long)q.h[1], (unsigned long long)q.h[2], (unsigned long long)q.h[3],
                    (unsigned long long)q.h[4]);
    std::printf("end %lld %ld\n", agoraMs(), fotos);
    if (argc > 3)
        gravarPpm(img, argv[3]);
    XShmDetach(d, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(d);
    return 0;
}
