# The kit's version as macros for hosts, from the project version:
# LightingKitVersion.h, included by LightingBoundary.h and installed with
# it. configure_file leaves the file alone when its content is the same,
# so a repeated configure rebuilds nothing.
set(LIGHTING_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated/include)
set(LIGHTING_VERSION_HEADER ${LIGHTING_GENERATED_INCLUDE_DIR}/LightingKitVersion.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/LightingKitVersion.h.in ${LIGHTING_VERSION_HEADER} @ONLY)
