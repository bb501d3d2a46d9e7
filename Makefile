# Thin wrapper over the CMake presets; see README.md.
PREFIX ?= /usr/local
DEMO_RUN := build/demo-run

.PHONY: all deps build demo-drive run plot-demo check check-sanitize bench fuzz lint format install deb deb-check clean

all: build

# Installs missing Debian packages (as root) before the first build.
deps:
	@sh tools/install_deps.sh build

# The program alone (with its manual page); the tests are built by check.
build: deps
	@test -f build/build.ninja || cmake --preset default
	cmake --build --preset default --target runplot

# A fresh scratch copy of the demo drive, so the files of a run never
# land in the source tree.
demo-drive: build
	rm -rf $(DEMO_RUN)
	mkdir -p $(DEMO_RUN)
	cp -R demo/C $(DEMO_RUN)/C

# A scratch HOME and the scratch drive as the current directory, so that
# the run reads no DOSBox configuration of the machine's.
run: demo-drive
	mkdir -p $(DEMO_RUN)/home
	cd $(DEMO_RUN)/C && env -u DRAWINGS -u COMSPEC -u RUNPLOT_DOSBOX_CONF HOME="$(CURDIR)/$(DEMO_RUN)/home" RUNPLOT_DRIVE_C="$$PWD" $(CURDIR)/build/runplot

# The whole loop on a fresh copy of the demo drive: runplot with
# scripted keys, then DOSBox (headless) runs the PRT.BAT it wrote with
# stand-ins for RX1, STOP2 and the CAD program.
plot-demo: build
	cmake --build --preset default --target runplot_plot_demo
	build/runplot_plot_demo build/runplot $(CURDIR) build/plot-demo

check: build
	@sh tools/install_deps.sh check
	cmake --build --preset default
	ctest --preset default

check-sanitize:
	@sh tools/install_deps.sh all
	@test -f build-sanitize/build.ninja || cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize
	@test -f build-tsan/build.ninja || cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

bench:
	@sh tools/install_deps.sh all
	@test -f build-bench/build.ninja || cmake --preset bench
	cmake --build --preset bench
	build-bench/bench/runplot_bench_report

fuzz:
	@sh tools/install_deps.sh all
	@test -f build-fuzz/build.ninja || cmake --preset fuzz
	cmake --build --preset fuzz
	sh fuzz/run_all.sh build-fuzz/fuzz

lint: build
	sh tools/lint.sh

format:
	clang-format -i $$(git ls-files '*.cc' '*.h')

install: build
	cmake --install build --prefix $(PREFIX) --strip

deb: build
	@sh tools/install_deps.sh deb
	cd build && cpack -G DEB

deb-check: deb
	sh tools/check_package.sh build

clean:
	rm -rf build build-sanitize build-tsan build-bench build-fuzz
