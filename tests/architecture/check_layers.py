#!/usr/bin/env python3
"""Checks that the folders under src/ form the layers docs/architecture.md states.

The document's "Layers" list names the folders from the bottom up. A source file may
include headers of its own folder and of folders listed before its own; a library may link
only libraries of folders listed before its own. Quoted includes are resolved with a folder
prefix ("exam/CControleExame.h") or without one (the including file's folder first, then
the one folder under src/ that holds a header of that name). Exit status 1 lists every
include or link that runs upward or sideways.

Usage: check_layers.py SOURCE_ROOT
"""
import os
import re
import sys


def ler_camadas(doc):
    """The folders of the "## Layers" list, bottom first."""
    camadas = []
    dentro = False
    for linha in open(doc, encoding="utf-8"):
        if linha.startswith("## "):
            if dentro:
                break
            dentro = linha.strip().lower() == "## layers"
            continue
        if dentro:
            m = re.match(r"\s*\d+\.\s+`([^`]+)`", linha)
            if m:
                camadas.append(m.group(1).strip("/"))
    return camadas


def pasta_de(caminho_relativo, camadas):
    """The layer folder a path under src/ belongs to (the longest listed prefix), or '.'."""
    melhor = "."
    for c in camadas:
        if caminho_relativo == c or caminho_relativo.startswith(c + "/"):
            if melhor == "." or len(c) > len(melhor):
                melhor = c
    return melhor


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    src = os.path.join(raiz, "src")
    camadas = ler_camadas(os.path.join(raiz, "docs", "architecture.md"))
    if len(camadas) < 2:
        print("docs/architecture.md has no '## Layers' list of folders")
        return 1
    ordem = {c: i for i, c in enumerate(camadas)}
    ordem["."] = len(camadas)   # src/main.cpp, the program, sits on top

    faltando = [c for c in camadas if not os.path.isdir(os.path.join(src, c))]
    problemas = []

    # Every folder under src/ holding code must be a listed layer.
    cabecalhos = {}
    arquivos = []
    for dp, dn, fn in os.walk(src):
        rel = os.path.relpath(dp, src).replace(os.sep, "/")
        rel = "." if rel == "." else rel
        for f in fn:
            if f.endswith((".h", ".hpp", ".cpp", ".cc")):
                pasta = pasta_de(rel, camadas) if rel != "." else "."
                if rel != "." and pasta == ".":
                    problemas.append(f"src/{rel}/{f}: folder '{rel}' is not in the layer list")
                    continue
                arquivos.append((rel, f, pasta))
                if f.endswith((".h", ".hpp")):
                    cabecalhos.setdefault(f, set()).add(pasta)

    inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    for rel, f, pasta in arquivos:
        caminho = os.path.join(src, rel, f)
        with open(caminho, encoding="utf-8", errors="replace") as arq:
            for n, linha in enumerate(arq, 1):
                m = inc.match(linha)
                if not m:
                    continue
                nome = m.group(1)
                if "/" in nome:
                    prefixo = os.path.dirname(nome)
                    if os.path.isfile(os.path.join(src, rel, nome)):
                        alvo = pasta_de(os.path.normpath(os.path.join(rel, prefixo)).replace(os.sep, "/"), camadas)
                    elif os.path.isfile(os.path.join(src, nome)):
                        alvo = pasta_de(prefixo, camadas)
                    else:
                        continue   # generated or outside src/
                else:
                    if os.path.isfile(os.path.join(src, rel, nome)):
                        alvo = pasta
                    elif nome in cabecalhos:
                        donos = cabecalhos[nome]
                        if len(donos) > 1:
                            problemas.append(f"src/{rel}/{f}:{n}: \"{nome}\" is ambiguous ({', '.join(sorted(donos))})")
                            continue
                        alvo = next(iter(donos))
                    else:
                        continue   # generated (ui_*.h) or a library's
                if alvo != pasta and ordem.get(alvo, -1) > ordem[pasta]:
                    problemas.append(f"src/{rel}/{f}:{n}: includes \"{nome}\" of '{alvo}', above '{pasta}'")

    # Link lines: tavuko_<name> libraries named in a folder's CMakeLists.txt.
    nome_lib = {c: "tavuko_" + c.replace("/", "_") for c in camadas}
    pasta_lib = {v: k for k, v in nome_lib.items()}
    for c in camadas:
        cm = os.path.join(src, c, "CMakeLists.txt")
        if not os.path.isfile(cm):
            continue
        texto = open(cm, encoding="utf-8").read()
        for lib in re.findall(r"\btavuko_[a-z_]+\b", texto):
            alvo = pasta_lib.get(lib)
            if alvo and alvo != c and ordem[alvo] > ordem[c]:
                problemas.append(f"src/{c}/CMakeLists.txt: links {lib} of '{alvo}', above '{c}'")

    for c in faltando:
        print(f"note: layer '{c}' has no folder yet")
    for p in problemas:
        print(p)
    if problemas:
        print(f"{len(problemas)} include(s) or link(s) break the layer order of docs/architecture.md")
        return 1
    print(f"{len(arquivos)} files in {len(camadas)} layers: every include and link looks downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
