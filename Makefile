# Thin wrappers over the install script, CMake and CTest.
BUILD ?= build
JOBS ?= $(shell nproc)
# -noreset: with many tests starting and ending at once, the server must not reset
# (and drop the newest connections) each time its last client leaves.
XVFB = xvfb-run -a -s "-screen 0 1920x1080x24 -noreset"

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

sample: build
	@tools/make-sample.sh $(BUILD)/tools/tavuko-make-sample > $(BUILD)/sample-path

run: build sample
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/src/tavuko "$$(cat $(BUILD)/sample-path)"; \
	 else $(XVFB) $(BUILD)/src/tavuko "$$(cat $(BUILD)/sample-path)"; fi

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 600

# Each benchmark program once: the executable files named bench_* in the folders of
# $(BUILD)/bench (not CMake's bench_*_autogen folders beside them). A failing benchmark is
# named and the others still run; the target fails at the end when any did.
bench: build sample
	@status=0; \
	 for b in $$(find $(BUILD)/bench -mindepth 2 -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort); do \
	   echo "== $$b"; $(XVFB) "$$b" || { echo "$$b failed"; status=1; }; \
	 done; \
	 $(XVFB) python3 bench/mainwindow/inicio_janela.py $(BUILD)/src/tavuko 7 || status=1; \
	 exit $$status

clean:
	rm -rf $(BUILD)
