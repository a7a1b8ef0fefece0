# Thin wrappers over the install script, CMake and CTest.
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra CMake settings of a new build folder, e.g. CMAKE_ARGS=-DTAVUKO_WERROR=ON.
CMAKE_ARGS ?=
# The sanitizer run: its own build folder (AddressSanitizer, UndefinedBehaviorSanitizer and
# no precompiled headers, so that every file shows it includes what it uses), the test
# folders it runs (every one), what it builds (their test programs and what those use) and
# which tests it runs (those of the folders; SAN_LABELS= runs every test).
SAN_BUILD ?= build-san
SAN_SUITES ?= platform persistence exam app views panes mainwindow realistic realistic_window patients reports \
              scene cephalometry
SAN_TARGETS ?= $(addprefix test_,$(SAN_SUITES))
SAN_LABELS ?= -L '^($(shell echo $(SAN_SUITES) | tr ' ' '|'))$$'
# -noreset: with many tests starting and ending at once, the server must not reset
# (and drop the newest connections) each time its last client leaves.
XVFB = xvfb-run -a -s "-screen 0 1920x1080x24 -noreset"

.PHONY: all deps configure build sample run start-once test sanitize ci bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

sample: build
	@tools/make-sample.sh $(BUILD)/tools/tavuko-make-sample > $(BUILD)/sample-path

run: build sample
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/src/tavuko "$$(cat $(BUILD)/sample-path)"; \
	 else $(XVFB) $(BUILD)/src/tavuko "$$(cat $(BUILD)/sample-path)"; fi

# The program started once on the sample study as a user would, under Xvfb with a window
# manager: the study shown in the four panes (the X server's pixels), then Alt+Q and a clean
# end (scripts/start-once.sh). CI runs it on the users' configuration.
start-once: build
	$(XVFB) scripts/start-once.sh $(BUILD)

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 600

# Builds SAN_TARGETS (the test programs of SAN_SUITES and what they use) without precompiled
# headers under the sanitizers and runs the tests of SAN_LABELS. Leaks are not reported (the
# libraries' own would drown ours); any other finding ends the test with its report.
sanitize: deps
	@[ -f $(SAN_BUILD)/build.ninja ] || cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	   -DTAVUKO_SANITIZE=ON -DTAVUKO_PCH=OFF $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS) --target $(SAN_TARGETS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	   $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 900 $(SAN_LABELS)

# What CI runs (.ci/run): the users' configuration of the program (Release, precompiled
# headers) built with warnings as errors in build-ci-users/ and started once on the sample;
# then one build of the whole tree (program, tests, benchmarks, tools) with warnings as
# errors, without precompiled headers (a file that does not include what it uses fails it)
# and under the sanitizers in build-ci/, and every test on it.
ci:
	@bash .ci/run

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
	rm -rf $(BUILD) $(SAN_BUILD) build-ci build-ci-users
