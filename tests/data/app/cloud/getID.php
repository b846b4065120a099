<?php
require __DIR__ . '/common.php';
$passkey = $_GET['passkey'] ?? '';
if (!preg_match('/^[0-9a-z]{1,14}$/', $passkey)) reply(['Error' => 'No pass key']);
$counter = "$store/counter.txt";
$id = (file_exists($counter) ? (int)file_get_contents($counter) : 100) + 1;
file_put_contents($counter, (string)$id);
file_put_contents(record_file($id), json_encode(['ID' => $id, 'passkey' => $passkey]));
reply(['ID' => $id]);
