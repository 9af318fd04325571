# Cross build for Debian armel: ARMv5TE, ARM state, soft-float EABI, static, run under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_ASM_COMPILER arm-linux-gnueabi-gcc)

set(VYLO_TARGET_FLAGS "-marm -march=armv5te -mfloat-abi=soft")
set(CMAKE_C_FLAGS_INIT "${VYLO_TARGET_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VYLO_TARGET_FLAGS}")
set(CMAKE_ASM_FLAGS_INIT "${VYLO_TARGET_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -no-pie")
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

# Every program built here (tests, the ROM builder) runs under user-mode qemu on the build machine.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm926)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
