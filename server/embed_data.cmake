# Writes OUT: the shipped data files of DATA_DIR as string constants, so that the binary needs no
# files installed beside it.
file(READ ${DATA_DIR}/rdap-dns.json rdap)
file(READ ${DATA_DIR}/whois-servers.txt servers)
file(READ ${DATA_DIR}/whois-new-gtlds.txt gtlds)
file(WRITE ${OUT} "#include \"shipped_data.h\"

namespace vade::server {

const std::string_view shipped_rdap_bootstrap = R\"vade_data(${rdap})vade_data\";
const std::string_view shipped_whois_servers = R\"vade_data(${servers})vade_data\";
const std::string_view shipped_new_gtlds = R\"vade_data(${gtlds})vade_data\";

}  // namespace vade::server
")
