# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build a Debian source package for MinGW-w64 (Qt, yaml-cpp).
# apt-get source needs a deb-src entry for the suites the system installs from: each deb entry
# is given again as deb-src, with its options (a source's Signed-By must be the same for both,
# or apt reads no list at all): one-line entries into norvik-src.list, deb822 stanzas (Debian
# 12's container images) into norvik-src.sources.
#   debian_source PACKAGE VERSION   downloads PACKAGE=VERSION's source into the current folder
debian_source() {
    local package=$1 version=$2 sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if ! apt-get source --download-only --print-uris "$package=$version" >/dev/null 2>&1; then
        echo "-- Adding deb-src entries for the installed suites (/etc/apt/sources.list.d/norvik-src.*)"
        { grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list || true; } |
            sed 's/^deb /deb-src /' | sort -u | $sudo tee /etc/apt/sources.list.d/norvik-src.list >/dev/null
        local f
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && [ "$f" != /etc/apt/sources.list.d/norvik-src.sources ] || continue
            awk 'BEGIN {RS = ""; ORS = "\n\n"}
                 /(^|\n)Types:([^\n]* )?deb( |\n|$)/ {
                     gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
        done | $sudo tee /etc/apt/sources.list.d/norvik-src.sources >/dev/null
        $sudo apt-get update -q
    fi
    echo "-- Getting Debian's $package source, version $version"
    apt-get source --download-only "$package=$version"
}
