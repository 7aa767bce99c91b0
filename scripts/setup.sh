# Sourced by ./test and ./run: installs the Debian packages of scripts/packages.txt that are missing,
# then configures a build folder. Usage: leyario_setup BUILD_DIR [cmake options...]
leyario_install_packages() {
  local want missing=()
  while read -r want; do
    [[ -z "$want" || "$want" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$want" 2>/dev/null | grep -q 'install ok installed' || missing+=("$want")
  done < "$LEYARIO_ROOT/scripts/packages.txt"
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
  fi
}

leyario_configure() {
  local dir="$1"; shift
  cmake -S "$LEYARIO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
