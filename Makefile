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

bench: build sample
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && $(XVFB) "$$b"; done; true
	@$(XVFB) python3 bench/mainwindow/inicio_janela.py $(BUILD)/src/tavuko 7

clean:
	rm -rf $(BUILD)
