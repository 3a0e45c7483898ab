# The two commands a newcomer needs: `make demo` and `make test`.
.PHONY: demo test deps build asan fuzz clean

JOBS ?= $(shell nproc)

deps:
	bash scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

demo: build
	./build/bin/tvxdemo build/demo

test: build
	ctest --preset default

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build build-asan build-fuzz
