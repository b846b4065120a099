<?php
// Checks each chunk against its SHA-256 and appends it; refuses block 1 when told to.
require __DIR__ . '/common.php';
check_token();
$data = decoded($_POST['content'] ?? '');
if (hash('sha256', $data) !== ($_POST['sha256'] ?? '')) reply(['Response' => 'bad checksum']);
file_put_contents("$store/chunks.txt", $_POST['block'] . ' ' . strlen($data) . ' ' . $_POST['lastblock'] . "\n", FILE_APPEND);
if ($_POST['block'] === '1' && file_exists("$store/refuse-chunk-1")) reply(['Response' => 'refused']);
file_put_contents("$store/chunked.zip", $data, FILE_APPEND);
reply(['Response' => 'accepted']);
