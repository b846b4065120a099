<?php
// Curator scripts share this: the request must carry the curator account.
$store = dirname(__DIR__) . '/store';
if (!is_dir($store)) mkdir($store);
$user = $_SERVER['PHP_AUTH_USER'] ?? '';
$pw = $_SERVER['PHP_AUTH_PW'] ?? '';
file_put_contents("$store/curator.txt", basename($_SERVER['SCRIPT_NAME']) . ' ' . $_SERVER['QUERY_STRING'] . " user=$user\n", FILE_APPEND);
function reply($dict) {
    header('Content-Type: text/xml');
    $s = '<?xml version="1.0"?><plist version="1.0"><dict>';
    foreach ($dict as $k => $v) $s .= '<key>' . htmlspecialchars($k) . '</key><string>' . htmlspecialchars($v) . '</string>';
    echo $s . '</dict></plist>';
    exit;
}
if ($user !== 'curator' || $pw !== 'cur pw') { http_response_code(401); reply(['Error' => 'Not allowed']); }
