// Stand-in for the separate report program. Every run appends one line to the file that
// $TAVUREPORT_REGISTRO names: its arguments separated by tabs. When $TAVUREPORT_PEDIDO
// names the request file, its bytes as the run found them are copied beside the record
// (the record's name with ".json" appended; each run replaces the copy). It ends with the
// exit code that $TAVUREPORT_CODIGO gives (0 without it).
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    const char* registro = std::getenv("TAVUREPORT_REGISTRO");
    if (registro) {
        std::ofstream saida(registro, std::ios::app | std::ios::binary);
        for (int i = 1; i < argc; ++i)
            saida << (i > 1 ? "\t" : "") << argv[i];
        saida << "\n";
        if (const char* pedido = std::getenv("TAVUREPORT_PEDIDO")) {
            std::ifstream entrada(pedido, std::ios::binary);
            std::ofstream copia(std::string(registro) + ".json", std::ios::trunc | std::ios::binary);
            if (entrada)
                copia << std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
        }
    }
    const char* codigo = std::getenv("TAVUREPORT_CODIGO");
    return codigo ? std::atoi(codigo) : 0;
}
