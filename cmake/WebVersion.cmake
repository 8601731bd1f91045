# Writes the service worker with the build's version: a hash over the files it keeps, so a
# new build replaces what a phone has kept and an unchanged one does not.
#   cmake -DSOURCE=web/sw.js -DOUTPUT=build-web/sw.js -DDIR=build-web -P cmake/WebVersion.cmake
set(_hashes "")
foreach(f teeterglide.js teeterglide.wasm teeterglide.data index.html manifest.webmanifest)
  file(SHA256 ${DIR}/${f} _h)
  string(APPEND _hashes ${_h})
endforeach()
string(SHA256 _version "${_hashes}")
string(SUBSTRING ${_version} 0 16 TG_WEB_VERSION)
configure_file(${SOURCE} ${OUTPUT} @ONLY)
