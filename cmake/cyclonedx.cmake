# The CycloneDX library that checks the package's bill of materials against the schema
# (packaging/cyclonedx/validate.js), installed from the npm registry into the build tree at the
# versions its lock file pins. Its optional XML dependencies are left out: the bill is JSON.
# Only the commands that check a package build it (./run test, ./run package), and npm is
# looked for when it runs: the other commands need neither.
set(PVW_CYCLONEDX_DIR ${CMAKE_BINARY_DIR}/cyclonedx)
set(lock ${CMAKE_SOURCE_DIR}/packaging/cyclonedx/package-lock.json)
add_custom_command(
    OUTPUT ${PVW_CYCLONEDX_DIR}/node_modules/.package-lock.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PVW_CYCLONEDX_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/cyclonedx/package.json
            ${lock} ${PVW_CYCLONEDX_DIR}
    COMMAND npm ci --omit=optional --ignore-scripts --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY ${PVW_CYCLONEDX_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/cyclonedx/package.json ${lock}
    COMMENT "Installing the CycloneDX library (npm ci)")
add_custom_target(pvw_cyclonedx DEPENDS ${PVW_CYCLONEDX_DIR}/node_modules/.package-lock.json)
